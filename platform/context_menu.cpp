// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/context_menu.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QWidget>

#include "platform/command_target.h"
#include "platform/menu_builder.h"
#include "res/menus.h"

namespace platform {
namespace {

// The popup's own command actions only: the choice must be one of them.
QAction* actionWithId(const QMenu& popup, int id) {
    for (QAction* action : popup.actions()) {
        if (commandId(action) == id && action->isEnabled()) return action;
    }
    return nullptr;
}

}  // namespace

int ShowContextMenu(QWidget* owner, int position, std::optional<QPoint> at) {
    const auto topLevel = menus::contextMenus().topLevel;
    if (position < 0 || static_cast<std::size_t>(position) >= topLevel.size()) return 0;
    const menus::MenuEntry& entry = topLevel[static_cast<std::size_t>(position)];
    if (entry.kind != menus::EntryKind::Popup) return 0;
    CommandTarget* target = nearestCommandTarget(owner);
    if (target == nullptr) return 0;

    // The popup only offers the choice; the command is delivered below, once the
    // popup has closed, so a handler that opens a dialog does not run inside it.
    CommandTarget nobody;
    QMenu popup(owner);
    buildPopup(popup, entry.items, nobody);
    refreshCommandStates(popup.actions(), *target);

    const int id = user().chooseCommand(popup, position, at.value_or(QCursor::pos()));
    const int chosen = actionWithId(popup, id) != nullptr ? id : 0;
    if (chosen != 0) dispatchCommand(*target, chosen);
    return 1;
}

int ScopedContextMenuChooser::chooseCommand(QMenu& popup, int position, const QPoint&) {
    return chooser_(popup, position);
}

}  // namespace platform
