// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollBar>

#include "app/view_host.h"
#include "res/ids.h"
#include "ui/basic_dialog.h"

// The list keys on the view's own lists: the wide item list scrolls its attribute
// columns with Left and Right while Home and End select rows, and the basic page's
// skill lists reach both of a row's values from the keyboard.

namespace {

using namespace shell_fixture;

// Six carried items give the item list enough rows, and its twenty columns must overflow
// horizontally or the scrolling checks mean nothing. The click at row 1, column 1 fixes the
// current cell. That cell must survive every sideways scroll.
TEST(ViewListKeys, TheItemListScrollsItsColumnsAndEndKeepsThemWhereTheyAre) {
    ViewHost host;
    SaveBuilder builder;
    for (int i = 0; i < 6; ++i) carry(builder, i, item(1 + i, kSword, 0, -1));
    ASSERT_EQ(host.open(builder.build()), 1);
    host.showTab(CHLVT_EditView::kItemTab);
    CListCtrlEx& list = host.list(ids::kItemList);
    ASSERT_GE(list.rowCount(), 6);
    QScrollBar* across = list.horizontalScrollBar();
    ASSERT_GT(across->maximum(), 0) << "the attribute columns must not fit";
    host.click(ids::kItemList, 1, 1);
    const QModelIndex current = list.currentIndex();

    // Each Right press moves the leftmost visible column by exactly one: after three presses
    // column 3 is leftmost, and one Left press brings back column 2.
    for (int step = 1; step <= 3; ++step) {
        QTest::keyClick(&list, Qt::Key_Right);
        EXPECT_EQ(list.columnAt(0), step);
    }
    QTest::keyClick(&list, Qt::Key_Left);
    EXPECT_EQ(list.columnAt(0), 2);
    EXPECT_EQ(list.currentIndex(), current) << "scrolling leaves the current cell";

    // The horizontal position is saved here so the row keys that follow can be shown to leave it
    // unchanged.
    const int scrolled = across->value();
    QTest::keyClick(&list, Qt::Key_End);
    EXPECT_EQ(list.currentIndex().row(), list.rowCount() - 1);
    EXPECT_EQ(across->value(), scrolled) << "End selects a row, it does not go sideways";
    EXPECT_TRUE(list.isRowSelected(list.rowCount() - 1));
    QTest::keyClick(&list, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(list.currentIndex().row(), 0);
    EXPECT_EQ(across->value(), scrolled);
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.currentIndex().row(), 1);
    EXPECT_EQ(across->value(), scrolled) << "nor does a step down";
}

// The skill list sits on the basic page. F2 opens the cell editor on column 1 of the current row.
// Tab then moves the same editor to column 2 of that row instead of leaving the list. Return
// commits both typed values, and the page then reports edits not yet stored.
TEST(ViewListKeys, TabInTheSkillEditorReachesTheRowsSecondValue) {
    ViewHost host;
    TempDataRoot lists;
    writeLists(lists);
    // The catalogue's skill list is given entries for ids 80 and 81, so both skills in the save
    // are known and the list shows two rows.
    lists.writeList(0, 0, "SkillDataList.dat", "80 0 Slash 0 x 0 0\n81 0 Thrust 0 x 0 0\n");
    host.view.catalogue().setDataRoot(lists.path());
    SaveBuilder builder;
    builder.skills({{80, 1, 0}, {81, 2, 0}});
    ASSERT_EQ(host.open(builder.build()), 1);
    host.showTab(CHLVT_EditView::kBasicTab);
    // The window must be active before setFocus and the key clicks reach the skill list.
    host.view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.view));
    CBasicDialog& page = *host.view.basicDialog();
    CListCtrlEx& skills = *page.skillList();
    ASSERT_EQ(skills.rowCount(), 2);
    skills.moveToRow(1);
    skills.setFocus(Qt::OtherFocusReason);

    QTest::keyClick(&skills, Qt::Key_F2);
    auto* editor = const_cast<QLineEdit*>(skills.cellEditor());
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(skills.GetEditColumn(), 1);
    QTest::keyClicks(editor, "5");
    QTest::keyClick(editor, Qt::Key_Tab);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(skills.GetEditColumn(), 2);
    QTest::keyClicks(editor, "7");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(skills.cellText(1, 1), "5");
    EXPECT_EQ(skills.cellText(1, 2), "7");
    EXPECT_EQ(skills.cellText(0, 1), "1") << "the other row is left alone";
    EXPECT_TRUE(page.hasUnstoredEdits());
}

}  // namespace
