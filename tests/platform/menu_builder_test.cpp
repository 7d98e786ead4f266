// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/menu_builder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QToolBar>

#include "platform/recent_file_menu.h"
#include "platform/recent_files.h"
#include "platform/tool_bar_builder.h"
#include "recording_target.h"
#include "res/ids.h"
#include "res/menus.h"

namespace {

struct MenuRow {
    const char* name;
    int id;
    const char* text;      // the action's text, without the accelerator part
    const char* shortcut;  // the first shortcut, portable text; "" for none
    // The state right after building, with no update handler set.
    bool enabled;
};

// The main menu's items as the program shows them.
const MenuRow kMainMenuRows[] = {
    {"open", 57601, "打开(&O)...", "Ctrl+O", true},
    {"save", 57603, "保存(&S)", "Ctrl+S", true},
    {"save_as", 57604, "另存为(&A)...", "", true},
    {"recent_placeholder", 57616, "最近的文件", "", false},
    {"exit", 57665, "退出(&X)", "", true},
    // Enabled by the resource: their handler decides by the history.
    {"undo", 57643, "撤消(&U)", "Ctrl+Z", true},
    {"redo", 57644, "重做(&R)", "Ctrl+Y", true},
    {"cut", 57635, "剪切(&T)", "Ctrl+X", false},
    {"copy", 57634, "复制(&C)", "Ctrl+C", false},
    {"paste", 57637, "粘贴(&P)", "Ctrl+V", false},
    {"find", 57636, "查找(&F)...\tCtrl+F", "", true},
    {"find_next", 57640, "查找下一个(&N)\tF3", "", true},
    {"key_help", 32860, "键盘快捷键(&K)", "", true},
    {"tool_bar", 59392, "工具栏(&T)", "", true},
    {"status_bar", 59393, "状态栏(&S)", "", true},
    {"about", 57664, "关于 HLVT_Edit(&A)...", "", true},
    {"auto", 32793, "自动获取", "", true},
    {"halvet", 32792, "Halvet", "", true},
    {"ostrel", 32794, "Ostrel", "", true},
    {"simplified", 32802, "简体", "", true},
    {"traditional", 32803, "繁体", "", true},
};

class MainMenuTest : public ::testing::Test {
  protected:
    // The menu bar and the accelerators come from the same menu resource and report to the same
    // target; keys with no menu item become window actions.
    MainMenuTest() {
        platform::buildMenuBar(*window.menuBar(), menus::mainMenu(), target);
        platform::installAccelerators(window, menus::mainMenu(), target);
    }
    ~MainMenuTest() override { window.close(); }

    // Looks up the action carrying that command id anywhere in the window.
    QAction* action(int id) { return platform::findCommandAction(window, id); }
    // Index into the menu bar's top entries: 0 is the file menu, 3 the help menu.
    QMenu* topMenu(int index) { return window.menuBar()->actions().at(index)->menu(); }

    QMainWindow window;
    RecordingTarget target;
};

TEST_F(MainMenuTest, EveryItemCarriesItsIdTextAndShortcut) {
    for (const MenuRow& row : kMainMenuRows) {
        SCOPED_TRACE(row.name);
        QAction* found = action(row.id);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->text(), QString::fromUtf8(row.text));
        // QKeySequence of "" is empty, so rows with no shortcut expect none.
        EXPECT_EQ(found->shortcut(), QKeySequence(QString::fromUtf8(row.shortcut)));
        EXPECT_EQ(found->isEnabled(), row.enabled);
    }
}

TEST_F(MainMenuTest, TopLevelPopupsAndSubMenusInOrder) {
    QStringList titles;
    for (QAction* top : window.menuBar()->actions()) titles.append(top->text());
    EXPECT_EQ(titles, (QStringList{"文件(&F)", "编辑(&E)", "视图(&V)", "帮助(&H)"}));

    QStringList help;
    for (QAction* entry : topMenu(3)->actions()) help.append(entry->text());
    EXPECT_EQ(help, (QStringList{"关于 HLVT_Edit(&A)...", "存档类型", "系统", "键盘快捷键(&K)"}));

    QList<int> fileIds;
    // Separators report 0; the recent-files placeholder 57616 sits between two separators.
    for (QAction* entry : topMenu(0)->actions()) fileIds.append(platform::commandId(entry));
    EXPECT_EQ(fileIds,
              (QList<int>{57601, 57603, 57604, 32811, 32812, 32813, 32810, 0, 57616, 0, 57665}));
}

// A key table's second key for an id is added to that item's shortcuts, after the first one.
TEST_F(MainMenuTest, SecondKeysOfTheTableBelongToTheMenuItem) {
    const struct {
        int id;
        const char* key;
    } rows[] = {{57643, "Alt+Backspace"},
                {57644, "Ctrl+Shift+Z"},
                {57635, "Shift+Del"},
                {57634, "Ctrl+Ins"},
                {57637, "Shift+Ins"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_TRUE(action(row.id)->shortcuts().contains(QKeySequence(QString::fromUtf8(row.key))));
    }
}

// Keys whose id has no menu item must be reachable from window actions carrying those ids.
TEST_F(MainMenuTest, AcceleratorsWithoutMenuItemBecomeWindowActions) {
    const struct {
        int id;
        const char* key;
    } rows[] = {{57600, "Ctrl+N"}, {57680, "F6"}, {57681, "Shift+F6"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        QAction* found = nullptr;
        for (QAction* candidate : window.actions()) {
            if (platform::commandId(candidate) == row.id) found = candidate;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->shortcut(), QKeySequence(QString::fromUtf8(row.key)));
    }
    // A key that already has a menu item is not bound twice (Qt would then fire neither).
    for (QAction* candidate : window.actions()) EXPECT_NE(platform::commandId(candidate), 57601);
}

TEST_F(MainMenuTest, KeysReachTheTargetAsCommands) {
    window.show();
    // Shortcuts only fire in an exposed, active window, so both waits must succeed before the key
    // clicks.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
    // Copy is disabled in the resource, so Ctrl+C delivers nothing; only open and new are
    // recorded.
    QTest::keyClick(&window, Qt::Key_C, Qt::ControlModifier);  // copy has no handler: greyed
    EXPECT_EQ(target.commands, (std::vector<int>{57601, 57600}));
}

TEST_F(MainMenuTest, UpdateHandlerSetsCheckEnableAndTextBeforeThePopupShows) {
    // The handler runs when a popup is about to show; the signals are emitted by hand below. A
    // text with a tab comes out without the part after it.
    target.update = [](int id, platform::CommandState& state) {
        if (id == 32793) state.checked = false;
        if (id == 32794) state.checked = true;
        if (id == 32792) state.enabled = false;
        if (id == 32802) state.text = QStringLiteral("简体\tX");
    };
    // The help menu's second and third entries are the two submenus.
    QMenu* saveType = topMenu(3)->actions().at(1)->menu();
    QMenu* script = topMenu(3)->actions().at(2)->menu();
    emit saveType->aboutToShow();
    emit script->aboutToShow();
    EXPECT_FALSE(action(32793)->isChecked());
    EXPECT_TRUE(action(32794)->isCheckable());
    EXPECT_TRUE(action(32794)->isChecked());
    EXPECT_FALSE(action(32792)->isEnabled());
    EXPECT_EQ(action(32802)->text(), QStringLiteral("简体"));
    // Once the handler lets go, the item is back to what the resources say.
    target.update = nullptr;
    emit saveType->aboutToShow();
    EXPECT_TRUE(action(32792)->isEnabled());
}

// The style's view of an action in a menu: what QMenu draws beside it.
struct StyleProbe : QMenu {
    // initStyleOption is protected in QMenu, so this subclass exposes it. The action must first be
    // added to the probe, as the loop below does.
    QStyleOptionMenuItem optionFor(QAction* action) {
        QStyleOptionMenuItem option;
        initStyleOption(&option, action);
        return option;
    }
};

TEST_F(MainMenuTest, ExclusiveChoicesAreRadioItemsOtherSwitchesCheckBoxes) {
    const struct {
        const char* name;
        int id;
        QStyleOptionMenuItem::CheckType drawn;
    } rows[] = {
        {"auto", 32793, QStyleOptionMenuItem::Exclusive},
        {"halvet", 32792, QStyleOptionMenuItem::Exclusive},
        {"ostrel", 32794, QStyleOptionMenuItem::Exclusive},
        {"simplified", 32802, QStyleOptionMenuItem::Exclusive},
        {"traditional", 32803, QStyleOptionMenuItem::Exclusive},
        {"tool_bar", 59392, QStyleOptionMenuItem::NonExclusive},
        {"keep_backup", 32810, QStyleOptionMenuItem::NonExclusive},
    };
    // Checks four ids and clears all the others.
    target.update = [](int id, platform::CommandState& state) {
        state.checked = id == 32794 || id == 59392 || id == 32810 || id == 32803;
    };
    // Every top menu and submenu is shown once so each action takes the handler's state.
    for (QAction* top : window.menuBar()->actions()) {
        emit top->menu()->aboutToShow();
        for (QAction* entry : top->menu()->actions())
            if (entry->menu() != nullptr) emit entry->menu()->aboutToShow();
    }
    StyleProbe probe;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QAction* found = action(row.id);
        probe.addAction(found);
        // Exclusive is drawn as a radio item, NonExclusive as a check box.
        EXPECT_EQ(probe.optionFor(found).checkType, row.drawn);
    }
    // One choice holds: the handler's answer, not the last one clicked.
    EXPECT_TRUE(action(32794)->isChecked());
    EXPECT_FALSE(action(32793)->isChecked());
    // Triggering halvet does not decide the check; at the next show the handler's answer, auto, is
    // the only one checked.
    action(32792)->trigger();
    target.update = [](int id, platform::CommandState& state) { state.checked = id == 32793; };
    QMenu* saveType = topMenu(3)->actions().at(1)->menu();
    emit saveType->aboutToShow();
    EXPECT_TRUE(action(32793)->isChecked());
    EXPECT_FALSE(action(32792)->isChecked());
    EXPECT_FALSE(action(32794)->isChecked());
}

// Triggering asks the update handler first: save-as runs with no handler set, and exit, disabled
// by the handler, is not delivered.
TEST_F(MainMenuTest, TriggeringRunsTheCommandOnlyWhenTheHandlerEnablesIt) {
    action(57604)->trigger();
    target.update = [](int id, platform::CommandState& state) {
        if (id == 57665) state.enabled = false;
    };
    action(57665)->trigger();
    EXPECT_EQ(target.commands, (std::vector<int>{57604}));
}

TEST_F(MainMenuTest, RecentFilesReplaceThePlaceholder) {
    // An INI file in the temp directory, cleared before and after the test, so no run sees entries
    // from an earlier one.
    QSettings store(QDir::tempPath() + "/crvn-menu-recent.ini", QSettings::IniFormat);
    store.clear();
    platform::RecentFiles recent(store);
    QMenu* file = topMenu(0);
    platform::attachRecentFiles(*file, recent, target);
    EXPECT_TRUE(action(57616)->isVisible());

    recent.add("/saves/a.sav");
    recent.add("/saves/b.sav");
    // The list is rebuilt when the file menu shows: newest first, numbered &1 and &2, with ids
    // counting up from the placeholder's 57616.
    emit file->aboutToShow();
    QStringList texts;
    QList<int> ids;
    for (QAction* entry : file->actions()) {
        if (!entry->isVisible() || entry->isSeparator()) continue;
        texts.append(entry->text());
        ids.append(platform::commandId(entry));
    }
    EXPECT_EQ(texts,
              (QStringList{"打开(&O)...", "保存(&S)", "另存为(&A)...", "重新载入(&R)",
                           "查看修改(&D)...", "恢复原始存档(&G)...", "首次覆盖前备份原文件(&B)",
                           "&1 /saves/b.sav", "&2 /saves/a.sav", "退出(&X)"}));
    EXPECT_EQ(ids,
              (QList<int>{57601, 57603, 57604, 32811, 32812, 32813, 32810, 57616, 57617, 57665}));

    for (QAction* entry : file->actions()) {
        // Triggering the second entry delivers 57617, the id right after 57616.
        if (entry->text() == "&2 /saves/a.sav") entry->trigger();
    }
    EXPECT_EQ(target.commands, (std::vector<int>{57617}));
    store.clear();
}

TEST(ToolBarTest, ButtonsInOrderWithTheUnhandledOnesGreyed) {
    RecordingTarget target;
    QToolBar bar;
    // The bar is built for a target with no update handler; separators report id 0.
    platform::buildToolBar(bar, target);
    QList<int> ids;
    QList<int> greyed;
    for (QAction* button : bar.actions()) {
        ids.append(platform::commandId(button));
        // A button's data holds its id, which names it in the greyed list and in the failure
        // message.
        if (!button->isSeparator() && !button->isEnabled()) greyed.append(button->data().toInt());
        if (!button->isSeparator()) {
            EXPECT_FALSE(button->icon().isNull()) << button->data().toInt();
        }
    }
    EXPECT_EQ(ids, (QList<int>{57601, 57603, 0, 57635, 57634, 57637, 0, 57607, 57664}));
    // Of the seven buttons, only open, save and 57664 stay enabled.
    EXPECT_EQ(greyed, (QList<int>{57635, 57634, 57637, 57607}));
    // The second action is save, so 57603 alone reaches the target.
    bar.actions().at(1)->trigger();
    EXPECT_EQ(target.commands, (std::vector<int>{57603}));
}

}  // namespace
