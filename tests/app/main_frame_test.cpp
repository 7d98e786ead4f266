// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDialog>
#include <QEnterEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "app/app_host.h"
#include "platform/dialog_builder.h"
#include "platform/modal_dialog.h"
#include "platform/resource_icons.h"
#include "res/ids.h"
#include "res/menus.h"

namespace {

// One menu entry as compared: its text, command id, shortcut in portable form such as "Ctrl+O",
// and whether it is enabled.
struct MenuItem {
    QString text;
    int id;
    QString keys;
    bool enabled;
};

// Separators become "-" with id 0, submenus keep their text with id -1 and no keys, and every
// other action gets the command id the platform layer stored on it.
std::vector<MenuItem> itemsOf(const QMenu& menu) {
    std::vector<MenuItem> items;
    for (const QAction* a : menu.actions()) {
        if (a->isSeparator()) {
            items.push_back({"-", 0, {}, true});
        } else if (a->menu() != nullptr) {
            items.push_back({a->text(), -1, {}, true});
        } else {
            items.push_back({a->text(), platform::commandId(a),
                             a->shortcut().toString(QKeySequence::PortableText), a->isEnabled()});
        }
    }
    return items;
}

// The count is asserted first so the loop never indexes past either list; each failure names the
// entry's index, and a count mismatch names the menu's title.
void expectItems(const QMenu& menu, const std::vector<MenuItem>& expected) {
    const auto items = itemsOf(menu);
    ASSERT_EQ(items.size(), expected.size()) << menu.title().toStdString();
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].text, expected[i].text) << i;
        EXPECT_EQ(items[i].id, expected[i].id) << i;
        EXPECT_EQ(items[i].keys, expected[i].keys) << i;
        EXPECT_EQ(items[i].enabled, expected[i].enabled) << i;
    }
}

// The menu bar must hold exactly four menus, compared by their titles, then each menu and submenu
// entry by entry in order.
TEST(MainFrame, MenuOneTwentyEightInOrder) {
    AppHost host;
    ASSERT_TRUE(host.start());
    const QList<QAction*> top = host.frame().menuBar()->actions();
    ASSERT_EQ(top.size(), 4);
    const QStringList titles{"文件(&F)", "编辑(&E)", "视图(&V)", "帮助(&H)"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(top[i]->text(), titles[i]);

    // The recent-files entry is disabled at a fresh start, while every other file command is
    // enabled even with no save open.
    expectItems(*top[0]->menu(), {{"打开(&O)...", 57601, "Ctrl+O", true},
                                  {"保存(&S)", 57603, "Ctrl+S", true},
                                  {"另存为(&A)...", 57604, "", true},
                                  {"重新载入(&R)", 32811, "F5", true},
                                  {"查看修改(&D)...", 32812, "Ctrl+D", true},
                                  {"恢复原始存档(&G)...", 32813, "", true},
                                  {"首次覆盖前备份原文件(&B)", 32810, "", true},
                                  {"-", 0, {}, true},
                                  {"最近的文件", 57616, "", false},
                                  {"-", 0, {}, true},
                                  {"退出(&X)", 57665, "", true}});
    // Nothing to undo or redo before an edit.
    expectItems(*top[1]->menu(), {{"撤消(&U)", 57643, "Ctrl+Z", false},
                                  {"重做(&R)", 57644, "Ctrl+Y", false},
                                  {"-", 0, {}, true},
                                  {"剪切(&T)", 57635, "Ctrl+X", false},
                                  {"复制(&C)", 57634, "Ctrl+C", false},
                                  {"粘贴(&P)", 57637, "Ctrl+V", false},
                                  {"-", 0, {}, true},
                                  // The page binds these keys; the entries show them.
                                  {"查找(&F)...\tCtrl+F", 57636, "", true},
                                  {"查找下一个(&N)\tF3", 57640, "", true}});
    // The third view entry is a submenu (id -1), which is why the next check reaches it through
    // actions()[2].
    expectItems(*top[2]->menu(), {{"工具栏(&T)", 59392, "", true},
                                  {"状态栏(&S)", 59393, "", true},
                                  {"外观(&L)", -1, {}, true}});
    expectItems(
        *top[2]->menu()->actions()[2]->menu(),
        {{"跟随系统", 32840, "", true}, {"浅色", 32841, "", true}, {"深色", 32842, "", true}});
    // Help entries 1 and 2 are submenus, compared separately below.
    QMenu& help = *top[3]->menu();
    expectItems(help, {{"关于 HLVT_Edit(&A)...", 57664, "", true},
                       {"存档类型", -1, {}, true},
                       {"系统", -1, {}, true},
                       {"键盘快捷键(&K)", 32860, "", true}});
    expectItems(
        *help.actions()[1]->menu(),
        {{"自动获取", 32793, "", true}, {"Halvet", 32792, "", true}, {"Ostrel", 32794, "", true}});
    expectItems(*help.actions()[2]->menu(), {{"简体", 32802, "", true}, {"繁体", 32803, "", true}});
}

// A separator is recorded as 0 in the order; every other button must carry an icon, and the
// disabled ones are collected in toolbar order.
TEST(MainFrame, ToolBarButtonsAndStatusPanes) {
    AppHost host;
    ASSERT_TRUE(host.start());
    QToolBar* bar = host.frame().toolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->property("controlId").toInt(), ids::kViewToolBar);
    EXPECT_EQ(host.frame().toolBarArea(bar), Qt::TopToolBarArea);
    std::vector<int> order;
    std::vector<int> disabled;
    for (QAction* a : bar->actions()) {
        const int id = a->isSeparator() ? 0 : platform::commandId(a);
        order.push_back(id);
        if (id != 0) {
            EXPECT_FALSE(a->icon().isNull()) << id;
            if (!a->isEnabled()) disabled.push_back(id);
        }
    }
    EXPECT_EQ(order, (std::vector<int>{57601, 57603, 0, 57635, 57634, 57637, 0, 57607, 57664}));
    EXPECT_EQ(disabled, (std::vector<int>{57635, 57634, 57637, 57607}));

    EXPECT_EQ(host.frame().statusBar()->property("controlId").toInt(), ids::kViewStatusBar);
    // Pane 0 is looked up alongside the indicator panes, and all four must exist before their x
    // positions are compared.
    for (int id : {0, ids::kPaneCaps, ids::kPaneNum, ids::kPaneScroll})
        EXPECT_NE(host.frame().statusPane(id), nullptr) << id;
    EXPECT_EQ(host.frame().statusPane(ids::kPaneNum)->property("indicatorText").toString(), "NUM");
    // Panes in order, left to right.
    EXPECT_LT(host.frame().statusPane(0)->x(), host.frame().statusPane(ids::kPaneCaps)->x());
    EXPECT_LT(host.frame().statusPane(ids::kPaneCaps)->x(),
              host.frame().statusPane(ids::kPaneNum)->x());
    EXPECT_LT(host.frame().statusPane(ids::kPaneNum)->x(),
              host.frame().statusPane(ids::kPaneScroll)->x());
}

// The pictures come after the first paint, and they are the resource pictures,, not the
// blanks that kept their place.
TEST(MainFrame, ToolBarPicturesAndWindowIconFollowTheFirstPaint) {
    AppHost host;
    ASSERT_TRUE(host.start());
    // The window is waited on until exposed, then the window icon is polled until set, because the
    // pictures come only after the first paint.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.frame()));
    // QTRY_ macros report to QtTest, not to GoogleTest: waited for here instead.
    ASSERT_TRUE(QTest::qWaitFor([&host] { return !host.frame().windowIcon().isNull(); }));
    QToolBar* bar = host.frame().toolBar();
    const QSize size = bar->iconSize();
    // Entries with command 0 are skipped; for the rest the toolbar action with the same command id
    // is found, the last match winning.
    for (const menus::ToolBarButton& button : menus::toolBar()) {
        if (button.command == 0) continue;
        QAction* action = nullptr;
        for (QAction* a : bar->actions())
            if (!a->isSeparator() && platform::commandId(a) == button.command) action = a;
        ASSERT_NE(action, nullptr) << button.command;
        // Both images are drawn at the bar's icon size with a pixel ratio of 1.0, so equal
        // pictures give equal images.
        const QImage shown = action->icon().pixmap(size, 1.0).toImage();
        EXPECT_EQ(shown, platform::themedIcon(button.icon).pixmap(size, 1.0).toImage())
            << button.command;
        // Equality alone would also pass if both pictures were blank, so at least one pixel with
        // nonzero alpha is required.
        int drawn = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) drawn += shown.pixelColor(x, y).alpha() > 0;
        EXPECT_GT(drawn, 0) << "still blank: " << button.command;
    }
}

TEST(MainFrame, HoveringAToolBarButtonNamesItOnTheStatusLine) {
    AppHost host;
    ASSERT_TRUE(host.start());
    QToolBar* bar = host.frame().toolBar();
    QWidget* button = nullptr;
    for (QAction* a : bar->actions()) {
        if (platform::commandId(a) == ids::kFileOpen) button = bar->widgetForAction(a);
    }
    ASSERT_NE(button, nullptr);
    // The status message is set first so the test can see it replaced on enter and put back on
    // leave.
    host.frame().setMessageText(QStringLiteral("Halvet"));
    const QPointF inside(button->rect().center());
    // The enter event carries the button centre in button, frame and screen coordinates, as a real
    // hover would.
    QEnterEvent enter(inside, button->mapTo(&host.frame(), inside), button->mapToGlobal(inside));
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(host.frame().messageText(), QString::fromUtf8("打开"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    EXPECT_EQ(host.frame().messageText(), QStringLiteral("Halvet"));
}

TEST(MainFrame, ViewMenuHidesAndShowsBars) {
    AppHost host;
    ASSERT_TRUE(host.start());
    // The tool bar starts shown and checked; toggling it twice brings it back, and the status bar
    // toggle is checked in between.
    EXPECT_TRUE(host.checked(ids::kViewToolBar));
    host.action(ids::kViewToolBar)->trigger();
    EXPECT_FALSE(host.frame().toolBar()->isVisible());
    EXPECT_FALSE(host.checked(ids::kViewToolBar));
    host.action(ids::kViewStatusBar)->trigger();
    EXPECT_FALSE(host.frame().statusBar()->isVisible());
    host.action(ids::kViewToolBar)->trigger();
    EXPECT_TRUE(host.frame().toolBar()->isVisible());
}

TEST(MainFrame, AboutBoxFromTheToolBar) {
    AppHost host;
    ASSERT_TRUE(host.start());
    QString caption;
    QStringList texts;
    // The runner gets the modal dialog instead of a user: it reads the caption and every label,
    // clicks the OK control when one is found, and returns the dialog's result.
    platform::ScopedDialogRunner runner([&](QDialog& dialog) {
        caption = dialog.windowTitle();
        for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
        auto* ok = platform::findControl(dialog, ids::kOk);
        if (ok != nullptr) QTest::mouseClick(ok, Qt::LeftButton);
        return dialog.result();
    });
    QAction* about = nullptr;
    for (QAction* a : host.frame().toolBar()->actions())
        if (platform::commandId(a) == ids::kAppAbout) about = a;
    ASSERT_NE(about, nullptr);
    about->trigger();
    EXPECT_EQ(caption, "关于 CRVN_Edit");
    EXPECT_TRUE(texts.contains("CRVN_Edit, Version 1.0"));
}

TEST(MainFrame, ExitClosesTheWindow) {
    AppHost host;
    ASSERT_TRUE(host.start());
    // Triggering exit must leave the main window hidden.
    host.action(ids::kAppExit)->trigger();
    EXPECT_FALSE(host.frame().isVisible());
}

}  // namespace
