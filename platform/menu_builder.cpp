/*
 * Builds Qt menus and window shortcuts from menu resources and routes their triggers to a
 * CommandTarget through dispatchCommand. Each command action stores its id as data and the
 * resource's enabled state as a property; commandId reads the id back, and refreshCommandStates
 * starts from that property, lets OnUpdateCommand amend it, then applies the answer. buildPopup
 * recurses through sub-menus and hooks each popup's aboutToShow to that refresh, while
 * installAccelerators gives window-wide actions to accelerator-table commands that no menu entry
 * carries. The target must outlive every action, since the lambdas capture it by reference.
 */
#include "platform/menu_builder.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QWidget>

#include "platform/command_target.h"

namespace platform {
namespace {

// The enabled state the resources give an action, before any update handler.
constexpr const char* kDefaultEnabled = "crvnDefaultEnabled";

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QList<QKeySequence> shortcutsFor(const menus::MenuEntry& entry) {
    // Entries whose key is only shown in their text get no shortcut at all, not even from the
    // accelerator table.
    if (entry.keyShownOnly) return {};
    const QKeySequence shown = QKeySequence::fromString(
        fromUtf8(menus::splitMenuText(entry.text).accelerator), QKeySequence::PortableText);
    QList<QKeySequence> keys;
    // The key named after the tab comes first; accelerator keys for the same id follow, skipping
    // duplicates, so "Ctrl+O" in the text plus an accelerator Ctrl+O gives one shortcut.
    if (!shown.isEmpty()) keys.append(shown);
    for (const menus::Accelerator& accelerator : menus::accelerators()) {
        if (accelerator.command != entry.id) continue;
        const QKeySequence key = QKeySequence::fromString(QString::fromUtf8(accelerator.keys),
                                                          QKeySequence::PortableText);
        if (!keys.contains(key)) keys.append(key);
    }
    return keys;
}

void collectIds(std::span<const menus::MenuEntry> entries, QSet<int>& ids) {
    for (const menus::MenuEntry& entry : entries) {
        if (entry.kind == menus::EntryKind::Command) ids.insert(entry.id);
        // Recurses into popups so that nested commands count as present in the menu.
        if (entry.kind == menus::EntryKind::Popup) collectIds(entry.items, ids);
    }
}

void applyState(QAction& action, const CommandState& state) {
    action.setEnabled(state.enabled);
    // A checked answer makes the action checkable; no answer leaves its checkable state as it was.
    if (state.checked) {
        action.setCheckable(true);
        action.setChecked(*state.checked);
    }
    if (state.text) {
        // Only the part before a tab becomes the label.
        const QStringList parts = state.text->split(QLatin1Char('\t'));
        action.setText(parts.front());
    }
}

void refreshOnShow(QMenu& popup, CommandTarget& target) {
    // The connection's context is the popup itself, so it goes away with the popup.
    QObject::connect(&popup, &QMenu::aboutToShow, &popup,
                     [&popup, &target] { refreshCommandStates(popup.actions(), target); });
}

}  // namespace

int commandId(const QAction* action) {
    // Separators and sub-menu actions give 0 whatever their data; data that is not an integer also
    // gives 0.
    if (action == nullptr || action->isSeparator() || action->menu() != nullptr) return 0;
    bool ok = false;
    const int id = action->data().toInt(&ok);
    return ok ? id : 0;
}

QAction* makeCommandAction(QObject* parent, const menus::MenuEntry& entry, CommandTarget& target) {
    // A tab in the text shows what follows it as the entry's key.
    auto* action =
        new QAction(entry.keyShownOnly ? QString::fromUtf8(entry.text)
                                       : fromUtf8(menus::splitMenuText(entry.text).label),
                    parent);
    action->setData(entry.id);
    // Kept apart from the enabled state so that each refresh starts again from the resource's
    // default rather than the last update's answer.
    action->setProperty(kDefaultEnabled, !entry.initiallyDisabled);
    action->setEnabled(!entry.initiallyDisabled);
    action->setShortcuts(shortcutsFor(entry));
    const int id = entry.id;
    QObject::connect(action, &QAction::triggered, action,
                     [&target, id] { dispatchCommand(target, id); });
    return action;
}

void buildPopup(QMenu& popup, std::span<const menus::MenuEntry> entries, CommandTarget& target) {
    for (const menus::MenuEntry& entry : entries) {
        switch (entry.kind) {
            case menus::EntryKind::Separator:
                popup.addSeparator();
                break;
            case menus::EntryKind::Command:
                popup.addAction(makeCommandAction(&popup, entry, target));
                break;
            case menus::EntryKind::Popup: {
                QMenu* sub = popup.addMenu(QString::fromUtf8(entry.text));
                buildPopup(*sub, entry.items, target);
                break;
            }
        }
    }
    // Each sub-menu already connected its own refresh inside the recursive call.
    refreshOnShow(popup, target);
}

void buildMenuBar(QMenuBar& bar, const menus::MenuResource& menu, CommandTarget& target) {
    for (const menus::MenuEntry& entry : menu.topLevel) {
        if (entry.kind == menus::EntryKind::Popup) {
            QMenu* popup = bar.addMenu(QString::fromUtf8(entry.text));
            buildPopup(*popup, entry.items, target);
        } else if (entry.kind == menus::EntryKind::Command) {
            bar.addAction(makeCommandAction(&bar, entry, target));
        }
    }
}

void installAccelerators(QWidget& window, const menus::MenuResource& menu, CommandTarget& target) {
    QSet<int> inMenu;
    collectIds(menu.topLevel, inMenu);
    for (const menus::Accelerator& accelerator : menus::accelerators()) {
        // Commands with a menu entry already get their accelerator keys through shortcutsFor.
        if (inMenu.contains(accelerator.command)) continue;
        auto* action = new QAction(&window);
        action->setData(accelerator.command);
        action->setProperty(kDefaultEnabled, true);
        action->setShortcut(QKeySequence::fromString(QString::fromUtf8(accelerator.keys),
                                                     QKeySequence::PortableText));
        // WindowShortcut lets the key work anywhere in the window although the action sits in no
        // menu.
        action->setShortcutContext(Qt::WindowShortcut);
        const int id = accelerator.command;
        QObject::connect(action, &QAction::triggered, action,
                         [&target, id] { dispatchCommand(target, id); });
        window.addAction(action);
    }
}

QAction* findCommandAction(const QWidget& root, int id) {
    // findChildren searches recursively, so actions owned by menus count; with repeated ids its
    // order decides which comes first.
    for (QAction* action : root.findChildren<QAction*>()) {
        if (commandId(action) == id) return action;
    }
    return nullptr;
}

void refreshCommandStates(const QList<QAction*>& actions, CommandTarget& target) {
    for (QAction* action : actions) {
        const int id = commandId(action);
        if (id == 0) continue;
        CommandState state;
        const QVariant byResource = action->property(kDefaultEnabled);
        // An action without the property starts out enabled.
        state.enabled = byResource.isValid() ? byResource.toBool() : true;
        target.OnUpdateCommand(id, state);
        applyState(*action, state);
    }
}

}  // namespace platform
