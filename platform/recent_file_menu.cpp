// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recent_file_menu.h"

#include <QAction>
#include <QMenu>

#include "platform/command_target.h"
#include "platform/menu_builder.h"
#include "platform/recent_files.h"
#include "res/ids.h"
#include "res/strings.h"

namespace platform {
namespace {

// Marks actions this code inserted, so the placeholder, which carries the same id as entry 1, can
// be told apart.
constexpr const char* kRecentEntry = "crvnRecentEntry";

QAction* placeholderOf(const QMenu& popup) {
    for (QAction* action : popup.actions()) {
        // Entry 1 also carries kFileMruFirst, hence the property check.
        if (commandId(action) == ids::kFileMruFirst && !action->property(kRecentEntry).toBool()) {
            return action;
        }
    }
    return nullptr;
}

}  // namespace

void fillRecentFiles(QMenu& popup, const RecentFiles& list, CommandTarget& target) {
    QAction* placeholder = placeholderOf(popup);
    // A popup without the placeholder is left untouched.
    if (placeholder == nullptr) return;
    for (QAction* action : popup.actions()) {
        if (action->property(kRecentEntry).toBool()) {
            popup.removeAction(action);
            // deleteLater rather than delete, since this runs from the popup's own aboutToShow
            // signal.
            action->deleteLater();
        }
    }
    const QStringList& paths = list.entries();
    // Hidden rather than removed, so it stays the anchor for insertion on this fill and the next.
    placeholder->setVisible(paths.isEmpty());
    for (int i = 0; i < paths.size(); ++i) {
        // Ids are consecutive: the third path gets kFileMruFirst + 2 and the number 3 in its text.
        const int id = ids::kFileMruFirst + i;
        // An '&' of the path is shown, not taken as the entry's mnemonic.
        QString shown = paths.at(i);
        // For example "a&b" becomes "a&&b", which the menu shows as a&b.
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto* action = new QAction(
            QString::fromUtf8(strings::kRecentFileEntryFormat).arg(i + 1).arg(shown), &popup);
        action->setData(id);
        action->setProperty(kRecentEntry, true);
        QObject::connect(action, &QAction::triggered, action,
                         [&target, id] { dispatchCommand(target, id); });
        popup.insertAction(placeholder, action);
    }
}

void attachRecentFiles(QMenu& popup, const RecentFiles& list, CommandTarget& target) {
    QObject::connect(&popup, &QMenu::aboutToShow, &popup,
                     [&popup, &list, &target] { fillRecentFiles(popup, list, target); });
    // Filled once right away as well, so the entries exist before the popup first opens.
    fillRecentFiles(popup, list, target);
}

}  // namespace platform
