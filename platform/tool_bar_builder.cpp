#include "platform/tool_bar_builder.h"

#include <QAction>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>

#include "platform/command_target.h"
#include "platform/menu_builder.h"
#include "platform/resource_icons.h"
#include "res/menus.h"

namespace platform {
namespace {

// Buttons have no update event of their own; the states are asked again this often.
constexpr int kStateRefreshMs = 250;

// The tip of a button is the label of the menu item with its command.
QString tipFor(int id) {
    const menus::MenuEntry* entry = menus::findCommand(menus::mainMenu(), id);
    if (entry == nullptr) return {};
    const std::string_view label = menus::splitMenuText(entry->text).label;
    QString tip = QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
    tip.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&|\\.\\.\\.$")));
    return tip;
}

}  // namespace

void buildToolBar(QToolBar& bar, CommandTarget& target) {
    bar.setIconSize({16, 15});
    for (const menus::ToolBarButton& button : menus::toolBar()) {
        if (button.command == 0) {
            bar.addSeparator();
            continue;
        }
        const menus::MenuEntry entry{
            menus::EntryKind::Command, "", button.command, button.disabled, {}};
        QAction* action = makeCommandAction(&bar, entry, target);
        action->setShortcuts({});
        action->setIcon(themedIcon(button.icon));
        action->setToolTip(tipFor(button.command));
        // Hovering a button names it on the status line as well.
        action->setStatusTip(tipFor(button.command));
        bar.addAction(action);
    }
    auto* timer = new QTimer(&bar);
    QObject::connect(timer, &QTimer::timeout, &bar,
                     [&bar, &target] { refreshCommandStates(bar.actions(), target); });
    timer->start(kStateRefreshMs);
}

}  // namespace platform
