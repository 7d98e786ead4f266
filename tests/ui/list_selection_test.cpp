// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <stdexcept>
#include <vector>

#include "res/ids.h"
#include "res/list_ctrl_values.h"
#include "tests/ui/list_test_host.h"
#include "ui/list_ctrl_ex.h"

namespace {

using list_test::ListHost;
using Rows = std::vector<int>;

// Rows 1 to 3 selected by a click and a Shift-click.
void selectOneToThree(ListHost& host) {
    host.clickCell(1, 0);
    host.clickCell(3, 0, Qt::ShiftModifier);
    // A failed ASSERT here returns from this helper only, so the calling test goes on with
    // whatever selection it got. The Shift-click extends from row 1 because that row was clicked
    // just before it.
    ASSERT_EQ(host.selectedRows(), (Rows{1, 2, 3}));
}

// ---- Left press ------------------------------------------------------------------------

struct PressCase {
    // Also becomes the gtest case name through the name generator of the instantiation below.
    const char* name;
    int row;
    int x;
    Rows selectedAfter;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }

class ListLeftPress : public testing::TestWithParam<PressCase> {};

// Rows 1 to 3 start selected. A press on a selected row left of kKeepSelectionEdgePx keeps the
// whole selection. Any other press selects the pressed row alone. Either way the edit row becomes
// the pressed row.
TEST_P(ListLeftPress, KeepsASelectionOnlyAtTheLeftEdgeOfASelectedRow) {
    const PressCase& c = GetParam();
    ListHost host;
    selectOneToThree(host);
    host.click(host.rowPoint(c.row, c.x));
    EXPECT_EQ(host.selectedRows(), c.selectedAfter);
    EXPECT_EQ(host.list->GetEditRow(), c.row);
}

// The x values lie on both sides of the edge. At edge − 1 and at 0 the selection is kept. At the
// edge itself the press already counts as a plain press. An unselected row is handled as a plain
// press even at x 5.
INSTANTIATE_TEST_SUITE_P(Edge, ListLeftPress,
                         testing::Values(PressCase{"selectedRowAtX19Kept", 2,
                                                   list_values::kKeepSelectionEdgePx - 1,
                                                   Rows{1, 2, 3}},
                                         PressCase{"selectedRowAtX0Kept", 3, 0, Rows{1, 2, 3}},
                                         PressCase{"selectedRowAtX20Handled", 2,
                                                   list_values::kKeepSelectionEdgePx, Rows{2}},
                                         PressCase{"unselectedRowAtX5Handled", 5, 5, Rows{5}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListLeftPressBelowRows, KeepsSelectionAndFocus) {
    // Four rows of 21 px in a 260 px list leave empty space, so the point 3 px above the viewport
    // bottom lies below the last row.
    ListHost host(4);
    selectOneToThree(host);
    // The line edit takes the focus first, so the test can see that a press on empty space does
    // not take it back.
    host.other->setFocus();
    ASSERT_TRUE(host.other->hasFocus());
    host.click(QPoint(30, host.viewport()->height() - 3));
    EXPECT_EQ(host.selectedRows(), (Rows{1, 2, 3}));
    EXPECT_TRUE(host.other->hasFocus());
    EXPECT_EQ(host.list->GetEditRow(), -1);

    // A press on a real cell does give the list the focus.
    host.clickCell(0, 0);
    EXPECT_TRUE(host.list->hasFocus());
}

TEST(ListLeftPressBelowRows, BeyondTheLastColumnHitsNoRow) {
    // The three columns are 60 + 80 + 80 = 220 px wide. In this 400 px list, x 300 lies past the
    // last column, so the press hits no row and the selection stays.
    ListHost host(4, QSize(400, 200));
    selectOneToThree(host);
    host.click(host.rowPoint(2, 300));
    EXPECT_EQ(host.selectedRows(), (Rows{1, 2, 3}));
    EXPECT_EQ(host.list->GetEditRow(), -1);
}

// ---- Drag selection ---------------------------------------------------------------------

class CountingList : public CListCtrlEx {
  public:
    using CListCtrlEx::CListCtrlEx;
    // Counts calls to the overridden timer handler, which does not run the base handling.
    int ticks = 0;

  protected:
    void OnSelectionTimer() override { ++ticks; }
};

TEST(ListDrag, SelectsTheRangeFromThePressedRow) {
    ListHost host;
    // The press at x 30 selects row 2 and anchors the drag range there.
    QTest::mousePress(host.viewport(), Qt::LeftButton, Qt::NoModifier, host.rowPoint(2, 30));
    QTest::mouseMove(host.viewport(), host.rowPoint(5, 40));
    EXPECT_EQ(host.selectedRows(), (Rows{2, 3, 4, 5}));
    // Moving above the anchor turns the range round, so it runs from the pointer row down to the
    // pressed row.
    QTest::mouseMove(host.viewport(), host.rowPoint(0, 40));
    EXPECT_EQ(host.selectedRows(), (Rows{0, 1, 2}));
    // Empty space below the rows hits no row, so the last range stays.
    QTest::mouseMove(host.viewport(), QPoint(30, host.viewport()->height() - 3));
    EXPECT_EQ(host.selectedRows(), (Rows{0, 1, 2}));  // no row under the pointer
    QTest::mouseRelease(host.viewport(), Qt::LeftButton, Qt::NoModifier, host.rowPoint(0, 40));
    EXPECT_EQ(host.selectedRows(), (Rows{0, 1, 2}));
    // Releasing at the end of a drag opens no cell editor.
    EXPECT_FALSE(host.editorShown());
}

TEST(ListDrag, FromTheLeftEdgeOfASelectedRowTurnsAMultiSelectionIntoARange) {
    ListHost host;
    host.clickCell(0, 0);
    host.clickCell(6, 0, Qt::ControlModifier);
    ASSERT_EQ(host.selectedRows(), (Rows{0, 6}));
    // At x 5 on a selected row, the press keeps the Ctrl selection. Only the move turns it into
    // the range 3 to 6 from the pressed row, and row 0 is dropped.
    QTest::mousePress(host.viewport(), Qt::LeftButton, Qt::NoModifier, host.rowPoint(6, 5));
    EXPECT_EQ(host.selectedRows(), (Rows{0, 6}));
    QTest::mouseMove(host.viewport(), host.rowPoint(3, 10));
    QTest::mouseRelease(host.viewport(), Qt::LeftButton, Qt::NoModifier, host.rowPoint(3, 10));
    EXPECT_EQ(host.selectedRows(), (Rows{3, 4, 5, 6}));
}

TEST(ListDrag, StartsTheSelectionTimer) {
    QWidget window;
    // Built without ListHost so that the list is a CountingList; 1104 is the same id as
    // list_test::kListId.
    auto* list = new CountingList(&window, 1104);
    list->setGeometry(0, 0, 300, 200);
    list->insertColumn("名称", 100);
    for (int r = 0; r < 5; ++r) list->insertRow("r");
    list->SetRowHeight(list_test::kRowHeight);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto at = [&](int row) {
        return list->visualRect(list->model()->index(row, 0)).center();
    };
    QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, at(1));
    // A move inside the pressed row makes no range, so three timer periods pass without a tick.
    QTest::mouseMove(list->viewport(), at(1));
    QTest::qWait(3 * ids::kSelectionTimerMs);
    EXPECT_EQ(list->ticks, 0);  // no range yet
    QTest::mouseMove(list->viewport(), at(3));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, at(3));
    // After the drag crossed into row 3, at least two ticks must arrive within 2 s.
    EXPECT_TRUE(list_test::waitFor([&] { return list->ticks >= 2; }, 2000));
    window.close();
}

TEST(ListDrag, ScrollsOnPastTheEdgesAndStopsOnRelease) {
    ListHost host(60);
    // rowAt on the bottom pixel gives the last row in view. The asserts make sure that 60 rows
    // overflow the view, so there is room to scroll.
    const int visible = host.list->rowAt(host.viewport()->height() - 1);
    ASSERT_GT(visible, 0);
    ASSERT_LT(visible, 40) << "the rows must not all fit";
    QTest::mousePress(host.viewport(), Qt::LeftButton, Qt::NoModifier, host.rowPoint(1, 30));
    const QPoint below(30, host.viewport()->height() + 15);
    // moveTo sends the move with the left button held, as the window system would. A point 15 px
    // below the viewport starts the drag scroll.
    list_test::moveTo(host.viewport(), below, Qt::LeftButton);
    // The scroll goes on while the pointer rests outside the viewport, so the range end has to
    // pass the first screen by more than three rows.
    ASSERT_TRUE(list_test::waitFor([&] { return host.selectedRows().back() > visible + 3; }, 3000))
        << "the range stayed at " << host.selectedRows().back();
    EXPECT_EQ(host.selectedRows().front(), 1) << "the range runs from the pressed row";
    EXPECT_GT(host.list->verticalScrollBar()->value(), 0);

    // Back above the top edge, the list scrolls up and the range turns round.
    list_test::moveTo(host.viewport(), QPoint(30, -15), Qt::LeftButton);
    // The range reaches row 0 only once the list has scrolled back to its top.
    ASSERT_TRUE(list_test::waitFor([&] { return host.selectedRows().front() == 0; }, 3000));
    QTest::mouseRelease(host.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(30, -15));
    const int top = host.list->verticalScrollBar()->value();
    const std::vector<int> range = host.selectedRows();
    // Six scroll periods pass with no pointer events. After the release, neither the scroll
    // position nor the range may move.
    QTest::qWait(6 * list_values::kDragScrollMs);
    EXPECT_EQ(host.list->verticalScrollBar()->value(), top) << "no scrolling after the release";
    EXPECT_EQ(host.selectedRows(), range);
}

// ---- Collected rows ---------------------------------------------------------------------

TEST(ListCollect, NothingSelectedGivesZero) {
    ListHost host;
    // With nothing selected the count is 0, and even index 1 throws.
    EXPECT_EQ(host.list->CollectSelectedRows(), 0);
    EXPECT_THROW(host.list->SelectedRow(1), std::out_of_range);
}

TEST(ListCollect, ControlClickedRowsComeInAscendingOrder) {
    ListHost host;
    host.clickCell(6, 0);
    host.clickCell(1, 0, Qt::ControlModifier);
    host.clickCell(4, 0, Qt::ControlModifier);
    host.clickCell(2, 0, Qt::ControlModifier);
    host.clickCell(4, 0, Qt::ControlModifier);  // off again
    // SelectedRow counts from 1 up to the collected count. The rows come sorted whatever the click
    // order was. The second Ctrl-click on row 4 removed it, which leaves 1, 2 and 6.
    ASSERT_EQ(host.list->CollectSelectedRows(), 3);
    EXPECT_EQ(host.list->SelectedRow(1), 1);
    EXPECT_EQ(host.list->SelectedRow(2), 2);
    EXPECT_EQ(host.list->SelectedRow(3), 6);
    EXPECT_THROW(host.list->SelectedRow(0), std::out_of_range);
    EXPECT_THROW(host.list->SelectedRow(4), std::out_of_range);
}

TEST(ListCollect, StopsAtTheBufferCapacity) {
    ListHost host(0);
    // 3500 rows are more than the buffer holds. The count stops at kSelectedRowCapacity, and the
    // buffer keeps rows 0 to capacity − 1 in order.
    constexpr int kRows = 3500;
    for (int r = 0; r < kRows; ++r) host.list->insertRow("r");
    host.list->selectAll();
    ASSERT_EQ(host.list->CollectSelectedRows(), list_values::kSelectedRowCapacity);
    EXPECT_EQ(host.list->SelectedRow(1), 0);
    EXPECT_EQ(host.list->SelectedRow(list_values::kSelectedRowCapacity),
              list_values::kSelectedRowCapacity - 1);
    EXPECT_THROW(host.list->SelectedRow(list_values::kSelectedRowCapacity + 1), std::out_of_range);

    // A new collect replaces the old buffer: rows 10 to 20 give 11 entries, and the 11th entry is
    // row 20.
    host.list->selectRowRange(10, 20);
    EXPECT_EQ(host.list->CollectSelectedRows(), 11);
    EXPECT_EQ(host.list->SelectedRow(11), 20);
}

// ---- Clicks that reach the owner --------------------------------------------------------

TEST(ListOwnerClicks, DoubleAndRightClicksAreSignalled) {
    ListHost host;
    QSignalSpy doubles(host.list, &CListCtrlEx::cellDoubleClicked);
    QSignalSpy rights(host.list, &CListCtrlEx::cellRightClicked);

    const QPoint cell = host.cellCentre(2, 0);
    // A click, a double-click and a release on one cell make exactly one cellDoubleClicked. Its
    // first two arguments are row 2 and column 0.
    QTest::mouseClick(host.viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseDClick(host.viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    QTest::mouseRelease(host.viewport(), Qt::LeftButton, Qt::NoModifier, cell);
    ASSERT_EQ(doubles.count(), 1);
    EXPECT_EQ(doubles[0][0].toInt(), 2);
    EXPECT_EQ(doubles[0][1].toInt(), 0);

    // A right press selects its row before it signals. A right click on empty space still signals,
    // with row and column both -1.
    QTest::mouseClick(host.viewport(), Qt::RightButton, Qt::NoModifier, host.cellCentre(3, 1));
    EXPECT_EQ(host.selectedRows(), (Rows{3}));  // the right press selected its row
    QTest::mouseClick(host.viewport(), Qt::RightButton, Qt::NoModifier,
                      QPoint(30, host.viewport()->height() - 3));
    ASSERT_EQ(rights.count(), 2);
    EXPECT_EQ(rights[0][0].toInt(), 3);
    EXPECT_EQ(rights[0][1].toInt(), 1);
    EXPECT_EQ(rights[1][0].toInt(), -1);
    EXPECT_EQ(rights[1][1].toInt(), -1);
    // The third argument is the press point mapped to global coordinates.
    EXPECT_EQ(rights[0][2].toPoint(), host.viewport()->mapToGlobal(host.cellCentre(3, 1)));
}

// ---- Large virtual lists ----------------------------------------------------------------

TEST(ListLarge, AVirtualListAsksOnlyForCellsItDraws) {
    ListHost host(0);
    long asked = 0;
    // The callback supplies each cell text on demand and counts how often it is asked.
    host.list->setOwnerData([&](int row, int column) {
        ++asked;
        return std::to_string(row) + ":" + std::to_string(column);
    });
    constexpr int kRows = 200000;
    QElapsedTimer clock;
    clock.start();
    // The 200000 rows are set by count, not inserted one by one. The whole run of scroll, repaint,
    // select-all, collect and click is timed.
    host.list->setRowCount(kRows);
    host.list->scrollToBottom();
    host.list->viewport()->repaint();
    host.list->selectAll();
    // The collected count is capped by the buffer here too, as it is for inserted rows.
    EXPECT_EQ(host.list->CollectSelectedRows(), list_values::kSelectedRowCapacity);
    host.clickCell(kRows - 1, 1);
    ASSERT_TRUE(host.editorShown());
    // The editor opens with the owner-data text of row 199999, column 1.
    EXPECT_EQ(host.list->cellEditor()->text(), "199999:1");
    const qint64 elapsedMs = clock.elapsed();
    // The last row still has the row height that ListHost set.
    EXPECT_EQ(host.list->verticalHeader()->sectionSize(kRows - 1), list_test::kRowHeight);
    // A redraw asks for a screenful of cells, not for every row.
    EXPECT_LT(asked, 2000);
    EXPECT_LT(elapsedMs, 3000);
}

}  // namespace
