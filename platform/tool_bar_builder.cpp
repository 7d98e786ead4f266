// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tool_bar_builder.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QTimer>
#include <QToolBar>

#include "platform/command_target.h"
#include "platform/menu_builder.h"
#include "platform/mnemonic_text.h"
#include "platform/resource_icons.h"
#include "platform/shown_text.h"
#include "res/menus.h"

namespace platform {
namespace {

// Buttons have no update event of their own; the states are asked again this often.
constexpr int kStateRefreshMs = 250;
// The resource path of a button's picture, kept on its action until it is loaded.
constexpr const char* kIconPath = "crvnIconPath";

}  // namespace

QString tipOfMenuLabel(const QString& label) {
    // A bracketed mark is any one character on the label's line.
    return withoutMarks(label, u"\n", true);
}

namespace {

// The tip of a button is the label of the menu item with its command.
QString tipFor(int id) {
    const menus::MenuEntry* entry = menus::findCommand(menus::mainMenu(), id);
    if (entry == nullptr) return {};
    return tipOfMenuLabel(shownText(menus::splitMenuText(entry->text).label));
}

}  // namespace

void buildToolBar(QToolBar& bar, CommandTarget& target, ToolBarIcons icons) {
    bar.setIconSize({16, 15});
    QPixmap blank(bar.iconSize());
    blank.fill(Qt::transparent);
    for (const menus::ToolBarButton& button : menus::toolBar()) {
        if (button.command == 0) {
            bar.addSeparator();
            continue;
        }
        const menus::MenuEntry entry{
            menus::EntryKind::Command, "", button.command, button.disabled, {}};
        QAction* action = makeCommandAction(&bar, entry, target);
        action->setShortcuts({});
        if (icons == ToolBarIcons::Now) {
            action->setIcon(greyIfDisabled(themedIcon(button.icon), bar.iconSize()));
        } else {
            // A blank of the picture's size keeps the button as large as it will be.
            action->setIcon(QIcon(blank));
            action->setProperty(kIconPath, QString::fromUtf8(button.icon));
        }
        const QString tip = tipFor(button.command);
        action->setToolTip(tip);
        // Hovering a button names it on the status line as well.
        action->setStatusTip(tip);
        bar.addAction(action);
    }
    auto* timer = new QTimer(&bar);
    QObject::connect(timer, &QTimer::timeout, &bar,
                     [&bar, &target] { refreshCommandStates(bar.actions(), target); });
    timer->start(kStateRefreshMs);
}

void loadToolBarIcons(QToolBar& bar) {
    for (QAction* action : bar.actions()) {
        const QVariant path = action->property(kIconPath);
        if (!path.isValid()) continue;
        action->setIcon(
            greyIfDisabled(themedIcon(path.toString().toUtf8().constData()), bar.iconSize()));
        action->setProperty(kIconPath, QVariant());
    }
}

void refreshToolBarTips(QToolBar& bar) {
    for (QAction* action : bar.actions()) {
        const int id = commandId(action);
        if (id == 0) continue;
        const QString tip = tipFor(id);
        action->setToolTip(tip);
        action->setStatusTip(tip);
    }
}

}  // namespace platform
