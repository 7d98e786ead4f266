// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "res/list_ctrl_values.h"
#include "tests/ui/list_test_host.h"
#include "ui/list_ctrl_ex.h"

// The keyboard inside a list: the cell editor opens, commits and cancels by keys,
// Home and End select rows, Left and Right scroll the columns, Tab in the editor moves
// along the row's values, and the context menu comes for the current row.

namespace {

using list_test::ListHost;

// cellEditor() hands back a const pointer, but QTest key clicks need a mutable widget, so the cast
// is needed to type into the editor.
QLineEdit* editorOf(ListHost& host) { return const_cast<QLineEdit*>(host.list->cellEditor()); }

TEST(ListKeys, EnterCommitsAndEscapeRestoresTheCell) {
    ListHost host;
    host.edit(2, 1, "77");
    QTest::keyClick(editorOf(host), Qt::Key_Return);
    EXPECT_FALSE(host.editorShown());
    EXPECT_EQ(host.list->cellText(2, 1), "77");
    // Return both commits the value and closes the editor, and the focus returns to the list
    // itself.
    ASSERT_EQ(host.log.size(), 2u) << "the parent and the grandparent are told";
    EXPECT_TRUE(host.list->hasFocus());

    // The log is cleared so the cancel checks below see only what Escape and the later focus
    // change report.
    host.log.clear();
    host.edit(3, 1, "55");
    QTest::keyClick(editorOf(host), Qt::Key_Escape);
    EXPECT_FALSE(host.editorShown());
    // The cell keeps "30", the value it had before "55" was typed.
    EXPECT_EQ(host.list->cellText(3, 1), "30");
    EXPECT_TRUE(host.log.empty()) << "a cancelled edit tells nobody";
    // Leaving the list afterwards commits nothing either.
    host.other->setFocus();
    EXPECT_TRUE(host.log.empty());
}

TEST(ListKeys, F2OrEnterOpensTheEditorOnTheCurrentRow) {
    // Each key gets a fresh host, so an edit committed on one pass cannot change the start of the
    // next.
    for (const Qt::Key key : {Qt::Key_F2, Qt::Key_Return, Qt::Key_Enter}) {
        // The trace tags any failure with the key's value, since the three passes share one test
        // name.
        SCOPED_TRACE(key);
        ListHost host;
        // The name column is current, so the first editable one opens.
        host.list->setCurrentIndex(host.list->model()->index(4, 0));
        host.list->setFocus();
        QTest::keyClick(host.list, key);
        ASSERT_TRUE(host.editorShown());
        EXPECT_EQ(host.list->GetEditRow(), 4);
        // Column 0 is current, yet the editor opens on column 1, the first editable column to its
        // right.
        EXPECT_EQ(host.list->GetEditColumn(), 1);
        QTest::keyClicks(editorOf(host), "9");
        // The keypad Enter, sent with the keypad modifier as real hardware does, commits as plain
        // Return does.
        QTest::keyClick(editorOf(host), Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(host.list->cellText(4, 1), "9");
    }
}

TEST(ListKeys, TabLeavesTheListWhereArrowsMoveInsideIt) {
    ListHost host;
    host.clickCell(2, 0);
    // Down moves the current row from 2 to 3 inside the list before Tab is tried.
    QTest::keyClick(host.list, Qt::Key_Down);
    EXPECT_EQ(host.list->currentIndex().row(), 3);
    EXPECT_TRUE(host.list->hasFocus());
    QTest::keyClick(host.list, Qt::Key_Tab);
    EXPECT_TRUE(host.other->hasFocus()) << "Tab goes to the next control";
    EXPECT_EQ(host.list->currentIndex().row(), 3) << "and leaves the current row alone";
    // Shift with Backtab goes back from the next control to the list.
    QTest::keyClick(host.other, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(host.list->hasFocus());
}

// Home and End go to the first and last row, with or without Control, and keep the
// column: a wide list does not scroll sideways for them.
struct RowKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int startRow;
    int wantRow;
};

// Forty rows give Home and End a long way to travel; the last row index is 39.
constexpr int kManyRows = 40;

// End starts near the top at row 3 and expects row 39; Home starts near the bottom at row 30 and
// expects row 0.
const RowKeyCase kRowKeys[] = {
    {"End", Qt::Key_End, Qt::NoModifier, 3, kManyRows - 1},
    {"CtrlEnd", Qt::Key_End, Qt::ControlModifier, 3, kManyRows - 1},
    {"Home", Qt::Key_Home, Qt::NoModifier, 30, 0},
    {"CtrlHome", Qt::Key_Home, Qt::ControlModifier, 30, 0},
};

class ListRowKeys : public testing::TestWithParam<RowKeyCase> {};

TEST_P(ListRowKeys, SelectTheFirstOrLastRow) {
    const RowKeyCase& c = GetParam();
    ListHost host(kManyRows);
    // Twelve more columns of width 90 make the list wider than its viewport, so any sideways
    // scroll would show in the scroll bar.
    for (int i = 0; i < 12; ++i) host.list->insertColumn("列" + std::to_string(i), 90);
    host.list->moveToRow(c.startRow);
    host.list->setFocus();
    // Down then Up lands on the start row again, so the column and horizontal offset recorded next
    // are the ones ordinary arrow navigation leaves.
    QTest::keyClick(host.list, Qt::Key_Down);
    QTest::keyClick(host.list, Qt::Key_Up);
    const int scrolledAcross = host.list->horizontalScrollBar()->value();
    const int column = host.list->currentIndex().column();
    QTest::keyClick(host.list, c.key, c.modifiers);
    EXPECT_EQ(host.list->currentIndex().row(), c.wantRow);
    EXPECT_EQ(host.list->currentIndex().column(), column);
    EXPECT_EQ(host.selectedRows(), std::vector<int>{c.wantRow});
    EXPECT_EQ(host.list->horizontalScrollBar()->value(), scrolledAcross);
    // Only the wanted cell has to intersect the viewport, so a vertical scroll that brings the row
    // into view passes.
    EXPECT_TRUE(host.list->viewport()->rect().intersects(host.cellRect(c.wantRow, column)))
        << "the row is scrolled into view";
}

// Each instance is named after its case, for example
// Keys/ListRowKeys.SelectTheFirstOrLastRow/CtrlEnd.
INSTANTIATE_TEST_SUITE_P(Keys, ListRowKeys, ::testing::ValuesIn(kRowKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// Left and Right scroll the columns one step and leave the current cell and the
// selection where they were; at either end they change nothing.
struct ScrollKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int startColumn;  // scrolled to before the key: the first column shown
    int wantColumn;   // the first column shown after it; -1 = the last scroll step
};

// A start of -1 scrolls to the maximum. A wanted column of -1 means the first shown column must
// stay as it was. The keypad Right case must act like plain Right.
const ScrollKeyCase kScrollKeys[] = {
    {"RightFromTheStart", Qt::Key_Right, Qt::NoModifier, 0, 1},
    {"RightFromTheMiddle", Qt::Key_Right, Qt::NoModifier, 4, 5},
    {"LeftFromTheMiddle", Qt::Key_Left, Qt::NoModifier, 4, 3},
    {"LeftAtTheStart", Qt::Key_Left, Qt::NoModifier, 0, 0},
    {"RightAtTheEnd", Qt::Key_Right, Qt::NoModifier, -1, -1},
    {"KeypadRight", Qt::Key_Right, Qt::KeypadModifier, 2, 3},
};

class ListScrollKeys : public testing::TestWithParam<ScrollKeyCase> {};

TEST_P(ListScrollKeys, ScrollTheColumnsAndKeepTheCurrentCell) {
    const ScrollKeyCase& c = GetParam();
    ListHost host(kManyRows);
    for (int i = 0; i < 12; ++i) host.list->insertColumn("列" + std::to_string(i), 90);
    QScrollBar* across = host.list->horizontalScrollBar();
    // More than five scroll steps are needed so that the middle cases can start at column 4 and
    // step to 5.
    ASSERT_GT(across->maximum(), 5) << "the columns must not fit";
    host.clickCell(6, 1);
    // Committing after the click leaves no editor open, so the arrow keys reach the list and not a
    // line edit.
    host.list->CommitCellEdit();
    const QModelIndex current = host.list->currentIndex();
    ASSERT_EQ(current.column(), 1);
    // columnAt(0) is the column under the viewport's left edge, that is, the first column shown.
    const auto firstShown = [&] { return host.list->columnAt(0); };
    across->setValue(c.startColumn < 0 ? across->maximum() : c.startColumn);
    const int before = firstShown();
    // At the maximum, the first shown column depends on the column widths, so it is not checked
    // against the start value.
    if (c.startColumn >= 0) {
        ASSERT_EQ(before, c.startColumn);
    }

    QTest::keyClick(host.list, c.key, c.modifiers);
    // For example, RightFromTheMiddle starts with column 4 first and expects 5. LeftAtTheStart
    // expects 0 again, and RightAtTheEnd expects no change.
    EXPECT_EQ(firstShown(), c.wantColumn < 0 ? before : c.wantColumn);
    if (c.startColumn < 0) {
        EXPECT_EQ(across->value(), across->maximum());
    }
    EXPECT_EQ(host.list->currentIndex(), current) << "the current cell stays";
    EXPECT_EQ(host.selectedRows(), std::vector<int>{6});
    EXPECT_FALSE(host.editorShown());
    EXPECT_TRUE(host.list->hasFocus());
}

INSTANTIATE_TEST_SUITE_P(Keys, ListScrollKeys, ::testing::ValuesIn(kScrollKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// All four pairs of Left or Right with Shift or Control are sent in turn. None of them may move
// the current cell or grow the selection from row 3.
TEST(ListKeys, ShiftOrControlWithLeftAndRightDoNotWalkTheCurrentCell) {
    ListHost host;
    host.clickCell(3, 1);
    host.list->CommitCellEdit();
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
        for (const Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::ShiftModifier),
                                                      Qt::KeyboardModifiers(Qt::ControlModifier)}) {
            QTest::keyClick(host.list, key, modifiers);
            EXPECT_EQ(host.list->currentIndex().row(), 3);
            EXPECT_EQ(host.list->currentIndex().column(), 1);
        }
    }
    EXPECT_EQ(host.selectedRows(), std::vector<int>{3});
}

// With Left and Right scrolling, Tab in the editor reaches the row's other values:
// it stores the one typed and opens the next editable cell; past the last one (or,
// with Shift, before the first) the focus leaves the list as Tab leaves it.
struct CellTabCase {
    const char* name;
    int startColumn;
    bool back;
    int wantColumn;  // -1: the focus left the list
};

// Only columns 1 and 2 are editable here, so Tab from 2 and Shift+Tab from 1 both run off the
// row's values.
const CellTabCase kCellTabs[] = {
    {"TabToTheNextValue", 1, false, 2},
    {"TabPastTheLastValue", 2, false, -1},
    {"ShiftTabToThePreviousValue", 2, true, 1},
    {"ShiftTabBeforeTheFirstValue", 1, true, -1},
};

class ListCellTab : public testing::TestWithParam<CellTabCase> {};

TEST_P(ListCellTab, StoresTheValueAndMovesAlongTheRow) {
    const CellTabCase& c = GetParam();
    ListHost host;
    // This makes column 2 editable, the second editable column after column 1, which gives Tab a
    // next value to reach.
    host.list->SetColumnEditable(2, true);
    host.edit(5, c.startColumn, "64");
    ASSERT_TRUE(host.editorShown());
    if (c.back) {
        QTest::keyClick(editorOf(host), Qt::Key_Backtab, Qt::ShiftModifier);
    } else {
        QTest::keyClick(editorOf(host), Qt::Key_Tab);
    }
    EXPECT_EQ(host.list->cellText(5, c.startColumn), "64") << "the typed value is stored";
    ASSERT_EQ(host.log.size(), 2u) << "and told once to each receiver";
    // The first report names the starting column, so the value stored is the one typed, not one
    // from the column Tab reaches.
    EXPECT_EQ(host.log[0].column, c.startColumn);
    if (c.wantColumn < 0) {
        EXPECT_FALSE(host.editorShown());
        EXPECT_TRUE(host.other->hasFocus()) << "the focus went on to the next control";
        return;
    }
    ASSERT_TRUE(host.editorShown());
    EXPECT_EQ(host.list->GetEditRow(), 5);
    EXPECT_EQ(host.list->GetEditColumn(), c.wantColumn);
    EXPECT_TRUE(editorOf(host)->hasFocus());
    // The column reached stays the current one: F2 on the next row opens it again.
    QTest::keyClick(editorOf(host), Qt::Key_Return);
    // Down moves to row 6, and F2 must reopen the column Tab reached rather than the first
    // editable one.
    QTest::keyClick(host.list, Qt::Key_Down);
    QTest::keyClick(host.list, Qt::Key_F2);
    ASSERT_TRUE(host.editorShown());
    EXPECT_EQ(host.list->GetEditRow(), 6);
    EXPECT_EQ(host.list->GetEditColumn(), c.wantColumn);
}

INSTANTIATE_TEST_SUITE_P(Keys, ListCellTab, ::testing::ValuesIn(kCellTabs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListKeys, ShiftEndExtendsTheSelectionToTheLastRow) {
    ListHost host(kManyRows);
    host.clickCell(2, 0);
    QTest::keyClick(host.list, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(host.list->currentIndex().row(), kManyRows - 1);
    host.list->CollectSelectedRows();
    // Rows 2 through 39 make 38 selected rows, that is, kManyRows minus 2.
    EXPECT_EQ(host.list->CollectSelectedRows(), kManyRows - 2);
    EXPECT_EQ(host.list->SelectedRow(1), 2);
}

TEST(ListKeys, EnterWithoutAnEditorAndDeleteAreToldToTheOwner) {
    ListHost host;
    // With Enter no longer opening the editor, Enter is reported through rowEntered with the
    // current row as its first argument.
    host.list->setEnterOpensEditor(false);
    QSignalSpy entered(host.list, &CListCtrlEx::rowEntered);
    QSignalSpy deleted(host.list, &CListCtrlEx::deleteKeyPressed);
    host.clickCell(4, 0);
    host.list->CommitCellEdit();
    QTest::keyClick(host.list, Qt::Key_Return);
    EXPECT_FALSE(host.editorShown()) << "Enter no longer edits";
    ASSERT_EQ(entered.count(), 1);
    EXPECT_EQ(entered[0][0].toInt(), 4);
    QTest::keyClick(host.list, Qt::Key_Delete);
    EXPECT_EQ(deleted.count(), 1);
    // F2 still edits, and Delete inside the editor is the text's.
    QTest::keyClick(host.list, Qt::Key_F2);
    ASSERT_TRUE(host.editorShown());
    QTest::keyClick(editorOf(host), Qt::Key_Delete);
    // The counts stay at one each, because keys typed into the open editor go to the text and
    // raise neither signal.
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_EQ(entered.count(), 1);
}

TEST(ListKeys, MenuKeyAndShiftF10AskForTheCurrentRowsMenu) {
    ListHost host;
    QSignalSpy asked(host.list, &CListCtrlEx::cellRightClicked);
    host.clickCell(5, 0);
    QTest::keyClick(host.list, Qt::Key_F10, Qt::ShiftModifier);
    // The event is placed at (1, 1), away from row 5, so the reported row must come from the
    // current row and not from the event position.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(1, 1),
                              host.list->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(host.list, &menuKey);
    ASSERT_EQ(asked.count(), 2);
    for (const QList<QVariant>& call : asked) {
        EXPECT_EQ(call.at(0).toInt(), 5);
        // The third signal argument is a global point; it is mapped into viewport coordinates to
        // find the row it lies on.
        const QPoint at = host.viewport()->mapFromGlobal(call.at(2).toPoint());
        // The check looks one pixel above the point, so a point on the cell's lower edge still
        // counts as row 5.
        EXPECT_EQ(host.list->rowAt(at.y() - 1), 5) << "the menu opens at the row's cell";
    }
}

TEST(ListRows, GrowWithTheFontButNeverBelowTheirHeight) {
    ListHost host;
    EXPECT_EQ(host.list->rowHeight(0), list_test::kRowHeight);
    QFont large = host.list->font();
    // A 40-pixel font is taller than the default row, so the row must grow to at least the font's
    // line height.
    large.setPixelSize(40);
    host.list->setFont(large);
    EXPECT_GE(host.list->rowHeight(0), QFontMetrics(large).height());
    EXPECT_GT(host.list->rowHeight(0), list_test::kRowHeight);
}

TEST(ListColumns, FitToTheirLongestTextAndNeverNarrow) {
    ListHost host;
    host.list->setCellText(6, 0, "a label far longer than the column");
    const int before = host.list->columnWidth(0);
    // Column 0 must widen to at least the horizontal advance of its longest text in the list's
    // font.
    host.list->fitColumnToTexts(0);
    const int needed =
        host.list->fontMetrics().horizontalAdvance("a label far longer than the column");
    EXPECT_GT(host.list->columnWidth(0), before);
    EXPECT_GE(host.list->columnWidth(0), needed);
    host.list->setColumnWidth(1, 300);
    // Column 1 is already 300 wide, wider than any of its texts, so fitting leaves it at 300
    // instead of shrinking it.
    host.list->fitColumnToTexts(1);
    EXPECT_EQ(host.list->columnWidth(1), 300);
}

}  // namespace
