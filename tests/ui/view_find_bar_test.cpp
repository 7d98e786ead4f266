// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <string>
#include <vector>

#include "app/view_host.h"
#include "platform/command_target.h"
#include "res/ids.h"
#include "ui/basic_dialog.h"
#include "ui/find_bar.h"

namespace {

using namespace shell_fixture;

FindBar& barOf(ViewHost& host, int listId) {
    auto* bar = host.list(listId).parentWidget()->findChild<FindBar*>();
    EXPECT_NE(bar, nullptr) << listId;
    return *bar;
}

// Shows the list's tab in an active window with the focus on the list, as after a click.
void focusList(ViewHost& host, int tab, int listId) {
    host.showTab(tab);
    host.view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.view));
    host.list(listId).setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
}

std::vector<std::string> allCells(const CListCtrlEx& list) {
    std::vector<std::string> cells;
    for (int r = 0; r < list.rowCount(); ++r) {
        for (int c = 0; c < list.columnCount(); ++c) cells.push_back(list.cellText(r, c));
    }
    return cells;
}

std::vector<int> selectedRows(const CListCtrlEx& list) {
    std::vector<int> rows;
    for (int r = 0; r < list.rowCount(); ++r) {
        if (list.isRowSelected(r)) rows.push_back(r);
    }
    return rows;
}

// The selection and the current row are that row alone.
void expectOn(const CListCtrlEx& list, int row) {
    EXPECT_EQ(selectedRows(list), std::vector<int>{row});
    EXPECT_EQ(list.currentIndex().row(), row);
}

TEST(ViewFindBar, CtrlFFindsByNameOnEachListAndEscapeGivesTheFocusBack) {
    const struct {
        const char* name;
        int list;
        int tab;
        const char* text;
        int row;
        const char* otherColumnText;  // shown in the list, but not in the name column
    } rows[] = {
        {"items", ids::kItemList, 1, "COAT", 1, "2"},
        {"goods", ids::kConsumableList, 2, "ore", 1, "2"},
        {"souls", ids::kSoulList, 3, "fro", 1, "101"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ViewHost host;
        ASSERT_EQ(host.open(smallSave()), 1);
        CListCtrlEx& list = host.list(row.list);
        const int rowCount = list.rowCount();
        const std::vector<std::string> cells = allCells(list);
        FindBar& bar = barOf(host, row.list);
        EXPECT_FALSE(bar.isVisible());
        focusList(host, row.tab, row.list);

        QTest::keyClick(&list, Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(bar.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), bar.textBox());
        EXPECT_FALSE(bar.accessibleName().isEmpty());
        EXPECT_FALSE(bar.textBox()->accessibleName().isEmpty());
        EXPECT_FALSE(bar.statusText()->accessibleName().isEmpty());

        QTest::keyClicks(bar.textBox(), row.text);
        QTest::keyClick(bar.textBox(), Qt::Key_Return);
        expectOn(list, row.row);
        EXPECT_EQ(bar.statusText()->text(), QString());

        bar.textBox()->clear();
        QTest::keyClicks(bar.textBox(), row.otherColumnText);
        QTest::keyClick(bar.textBox(), Qt::Key_Return);
        expectOn(list, row.row);
        EXPECT_EQ(bar.statusText()->text(), QStringLiteral("未找到"));

        QTest::keyClick(bar.textBox(), Qt::Key_Escape);
        EXPECT_FALSE(bar.isVisible());
        EXPECT_EQ(QApplication::focusWidget(), &list);
        EXPECT_EQ(list.rowCount(), rowCount);
        EXPECT_EQ(allCells(list), cells);
    }
}

// The focus on the tabs themselves, as after a start or a click on a tab: the keys the
// menu shows still reach the bar of the page shown.
TEST(ViewFindBar, CtrlFAndF3ActWithTheFocusOnTheTabs) {
    for (const int tab : {0, 1, 3}) {
        SCOPED_TRACE(tab);
        ViewHost host;
        ASSERT_EQ(host.open(smallSave()), 1);
        host.showTab(tab);
        host.view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&host.view));
        host.view.tabBar()->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), host.view.tabBar());
        auto* bar = host.view.currentWidget()->findChild<FindBar*>();
        ASSERT_NE(bar, nullptr);

        QTest::keyClick(host.view.tabBar(), Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(bar->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), bar->textBox());
        // F3 with an empty box opens it too, from the tabs as well.
        QTest::keyClick(bar->textBox(), Qt::Key_Escape);
        EXPECT_FALSE(bar->isVisible());
        host.view.tabBar()->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(host.view.tabBar(), Qt::Key_F3);
        EXPECT_TRUE(bar->isVisible());
    }
}

TEST(ViewFindBar, F3AndShiftF3StepThroughMatchesWrappingAndScrolling) {
    ViewHost host;
    SaveBuilder builder;
    // Frost at rows 1, 3 and 55, far below the first screen; Fire everywhere else.
    for (int r = 0; r < 60; ++r) {
        const bool frost = r == 1 || r == 3 || r == 55;
        builder.soul({frost ? kFrost : kFire, r});
    }
    ASSERT_EQ(host.open(builder.build()), 1);
    CListCtrlEx& list = host.list(ids::kSoulList);
    const std::vector<std::string> cells = allCells(list);
    focusList(host, 3, ids::kSoulList);
    FindBar& bar = barOf(host, ids::kSoulList);
    QTest::keyClick(&list, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar.isVisible());
    // The list follows the text as it is typed.
    QTest::keyClicks(bar.textBox(), "frost");
    expectOn(list, 1);

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;
    } steps[] = {
        {Qt::Key_Return, Qt::NoModifier, 3},    {Qt::Key_F3, Qt::NoModifier, 55},
        {Qt::Key_F3, Qt::NoModifier, 1},        {Qt::Key_F3, Qt::NoModifier, 3},
        {Qt::Key_F3, Qt::ShiftModifier, 1},     {Qt::Key_F3, Qt::ShiftModifier, 55},
        {Qt::Key_Enter, Qt::KeypadModifier, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.row);
        QTest::keyClick(bar.textBox(), step.key, step.modifiers);
        expectOn(list, step.row);
        const QRect shown = list.visualRect(list.model()->index(step.row, 0));
        EXPECT_TRUE(list.viewport()->rect().contains(shown.center()));
        EXPECT_EQ(QApplication::focusWidget(), bar.textBox());
    }

    // F3 goes on from the list as well, while the bar is open.
    list.setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&list, Qt::Key_F3);
    expectOn(list, 3);
    EXPECT_EQ(list.rowCount(), 60);
    EXPECT_EQ(allCells(list), cells);
}

// The basic page's two skill lists share one bar, which searches the one last used;
// the menu's 查找 opens the bar of the page shown.
TEST(ViewFindBar, TheBasicPagesBarSearchesTheSkillListLastUsed) {
    ViewHost host;
    TempDataRoot lists;
    shell_fixture::writeLists(lists);
    lists.writeList(0, 0, "SkillDataList.dat",
                    "80 0 Slash 0 x 0 0\n81 0 Thrust 0 x 0 0\n82 0 Parry 0 x 0 0\n");
    lists.writeList(0, 0, "EquipSkillDataList.dat",
                    "1 0 Guard 0 x 0 0\n2 0 Sabre 0 x 0 0\n3 0 Staff 0 x 0 0\n");
    host.view.catalogue().setDataRoot(lists.path());
    SaveBuilder builder;
    builder.skills({{80, 1, 0}, {81, 2, 0}, {82, 3, 0}});
    ASSERT_EQ(host.open(builder.build()), 1);
    CBasicDialog& page = *host.view.basicDialog();
    host.showTab(0);
    host.view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.view));
    auto* bar = host.view.basicPage()->findChild<FindBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());

    // 编辑 → 查找 with the focus anywhere on the page.
    page.valueList()->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(platform::dispatchCommand(host.view, ids::kEditFind));
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), bar->textBox());
    QTest::keyClicks(bar->textBox(), "par");
    expectOn(*page.skillList(), 2);

    QTest::keyClick(bar->textBox(), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), page.skillList());
    page.equipSkillList()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(page.equipSkillList(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar->isVisible());
    bar->textBox()->selectAll();
    QTest::keyClicks(bar->textBox(), "sta");
    expectOn(*page.equipSkillList(), 2);
    QTest::keyClick(bar->textBox(), Qt::Key_Backspace);
    QTest::keyClick(bar->textBox(), Qt::Key_Backspace);
    expectOn(*page.equipSkillList(), 2);  // a row that still matches stays
    EXPECT_TRUE(platform::dispatchCommand(host.view, ids::kEditFindNext));
    expectOn(*page.equipSkillList(), 1);
    EXPECT_EQ(page.skillList()->currentIndex().row(), 2) << "the other list is left alone";
}

}  // namespace
