/*
 * Tests the list's cell tip balloon, first as a widget on its own and then driven by hovering over
 * a list. A CBalloonHelp opens at an anchor, grows with its text and closes after its time-out
 * unless that time-out is 0. TipList records each cell the list asks it to tip and gives every
 * cell a text except row 4. TipHost puts six rows of it on screen and hovers by moving the real
 * cursor and sending a move event, because the balloon is placed from the cursor's position. The
 * tests check which cells are considered, what the balloon shows, and that its time-out runs from
 * opening.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QTest>
#include <string>
#include <vector>

#include "platform/balloon_help.h"
#include "res/list_ctrl_values.h"
#include "tests/ui/list_test_host.h"
#include "ui/list_ctrl_ex.h"

namespace {

using list_test::moveTo;

TEST(BalloonHelp, ShowsAtItsAnchorAndClosesAfterItsTimeOut) {
    CBalloonHelp balloon;
    EXPECT_FALSE(balloon.isShown());
    balloon.launch(QString(), "提示", QPoint(100, 120), true, 0);
    ASSERT_TRUE(balloon.isShown());
    EXPECT_EQ(balloon.pos(), QPoint(100, 120));
    EXPECT_EQ(balloon.content(), "提示");
    EXPECT_TRUE(balloon.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QTest::qWait(100);
    EXPECT_TRUE(balloon.isShown());  // time-out 0 keeps it open

    const QSize small = balloon.size();
    balloon.setContent("a much longer tip text than before");
    EXPECT_GT(balloon.width(), small.width());
    balloon.moveAnchor(QPoint(140, 150));
    EXPECT_EQ(balloon.pos(), QPoint(140, 150));

    // Setting a time-out on a balloon that is already open starts its closing.
    balloon.setTimeout(50);
    EXPECT_TRUE(list_test::waitFor([&] { return !balloon.isShown(); }, 1000));
    balloon.launch("标题", "again", QPoint(10, 10), false, 50);
    EXPECT_TRUE(balloon.isShown());
    EXPECT_EQ(balloon.title(), "标题");
    EXPECT_TRUE(list_test::waitFor([&] { return !balloon.isShown(); }, 1000));
}

class TipList : public CListCtrlEx {
  public:
    using CListCtrlEx::CListCtrlEx;
    std::vector<std::pair<int, int>> shown;

  protected:
    // Records the cell before the base class shows the tip, so the test sees each cell the list
    // considered.
    void ShowCellTip(int row, int column) override {
        shown.emplace_back(row, column);
        CListCtrlEx::ShowCellTip(row, column);
    }
    std::string GetCellTipText(int row, int column) override {
        // Row 4 gets no text, to check that the balloon keeps its last content.
        return row == 4 ? std::string()
                        : "tip " + std::to_string(row) + "," + std::to_string(column);
    }
};

struct TipHost {
    TipHost() {
        window.resize(320, 240);
        list = new TipList(&window, 1104);
        list->setGeometry(0, 0, 300, 220);
        list->insertColumn("名称", 100);
        list->insertColumn("数量", 100);
        // g++ 12 at -O3 reports an overlapping copy inside the inlined concatenation
        // of a one-character literal and a string (GCC bug 105329), a false alarm.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
        for (int r = 0; r < 6; ++r) list->insertRow("r" + std::to_string(r));
#pragma GCC diagnostic pop
        list->SetRowHeight(list_test::kRowHeight);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
    }
    ~TipHost() { window.close(); }
    void hover(int row, int column) {
        const QPoint at = list->visualRect(list->model()->index(row, column)).center();
        // The real cursor is moved as well, since the balloon's place is read from QCursor::pos().
        QCursor::setPos(list->viewport()->mapToGlobal(at));
        moveTo(list->viewport(), at, Qt::NoButton);
    }
    QWidget window;
    TipList* list = nullptr;
};

TEST(ListCellTip, TheBaseListShowsNoBalloon) {
    list_test::ListHost host;
    for (int r = 0; r < 4; ++r) moveTo(host.viewport(), host.cellCentre(r, 1), Qt::NoButton);
    // The base list gives no tip text, so no balloon is ever made.
    EXPECT_EQ(host.list->balloon(), nullptr);
}

TEST(ListCellTip, FollowsTheHoveredCellAndClosesAfterItsTimeOut) {
    TipHost host;
    host.hover(1, 0);
    const CBalloonHelp* balloon = host.list->balloon();
    ASSERT_NE(balloon, nullptr);
    ASSERT_TRUE(balloon->isShown());
    EXPECT_EQ(balloon->content(), "tip 1,0");
    // The balloon sits at the cursor plus the list's fixed tip offset.
    EXPECT_EQ(balloon->pos(),
              QCursor::pos() + QPoint(list_values::kTipOffsetX, list_values::kTipOffsetY));

    host.hover(1, 0);  // same cell: not considered again
    host.hover(2, 1);
    EXPECT_EQ(balloon->content(), "tip 2,1");
    host.hover(4, 1);  // no tip text: the shown balloon stays as it was
    EXPECT_EQ(balloon->content(), "tip 2,1");
    EXPECT_EQ(host.list->shown, (std::vector<std::pair<int, int>>{{1, 0}, {2, 1}, {4, 1}}));

    // Moving between cells does not restart the time-out.
    QTest::qWait(list_values::kTipTimeoutMs / 2);
    host.hover(3, 0);
    EXPECT_TRUE(balloon->isShown());
    // Half the time-out has already passed, so the balloon must close within three quarters more
    // unless the hover on 3,0 restarted it.
    EXPECT_TRUE(list_test::waitFor([&] { return !balloon->isShown(); },
                                   list_values::kTipTimeoutMs * 3 / 4));

    host.hover(0, 0);  // a new balloon window after the old one closed
    EXPECT_TRUE(host.list->balloon()->isShown());
    EXPECT_EQ(host.list->balloon()->content(), "tip 0,0");
}

}  // namespace
