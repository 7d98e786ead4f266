// SPDX-License-Identifier: GPL-3.0-or-later
// Opening another save starts every list at its top, without a selection; a refused
// open leaves every list scrolled where it was.

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>

#include "app/app_host.h"
#include "res/ids.h"
#include "ui/basic_dialog.h"

namespace {

using namespace shell_fixture;

// Many souls and skills, so that the lists scroll.
std::vector<unsigned char> longSave() {
    SaveBuilder builder;
    carry(builder, 0, item(1, kSword, 0, -1));
    // 120 souls alternating between the two kinds by even and odd index, enough rows to need a
    // vertical scroll bar.
    for (int i = 0; i < 120; ++i) builder.soul({i % 2 == 0 ? kFire : kFrost, i});
    builder.skills(std::vector<SaveBuilder::Skill>(90, {80, 1, 1}));
    return builder.build();
}

struct Scrolled : AppHost {
    // The frame is shown so the lists get a size and their scroll bars a range; the events are
    // processed after switching tabs so the soul page is laid out before rows are moved to.
    Scrolled() {
        EXPECT_TRUE(start());
        frame().show();
        chooser.openAnswers << saveFile("long.sav", longSave());
        action(ids::kFileOpen)->trigger();
        // Down the soul list, the skill list and across the item list.
        view().setCurrentIndex(CHLVT_EditView::kSoulTab);
        QApplication::processEvents();
        view().soulList()->moveToRow(110);
        view().basicDialog()->skillList()->moveToRow(85);
        // The item list is moved across to its horizontal maximum, so it counts as scrolled
        // through its horizontal bar alone.
        view().itemList()->horizontalScrollBar()->setValue(
            view().itemList()->horizontalScrollBar()->maximum());
    }
    std::vector<CListCtrlEx*> lists() {
        return {view().soulList(), view().itemList(), view().basicDialog()->skillList()};
    }
};

TEST(ListsStartAtTop, AnotherSaveShowsEveryListFromItsFirstRow) {
    Scrolled host;
    // Without every list first being off its top row, the zero values checked after the second
    // open would prove nothing.
    for (CListCtrlEx* list : host.lists()) {
        const bool moved =
            list->verticalScrollBar()->value() > 0 || list->horizontalScrollBar()->value() > 0;
        ASSERT_TRUE(moved) << list->objectName().toStdString();
    }
    host.chooser.openAnswers << host.saveFile("other.sav", longSave());
    host.action(ids::kFileOpen)->trigger();
    // Lets any queued work from the open run before the scroll positions and selections are read.
    QApplication::processEvents();
    for (CListCtrlEx* list : host.lists()) {
        SCOPED_TRACE(list->objectName().toStdString());
        EXPECT_EQ(list->verticalScrollBar()->value(), 0);
        EXPECT_EQ(list->horizontalScrollBar()->value(), 0);
        EXPECT_FALSE(list->selectionModel()->hasSelection());
    }
}

TEST(ListsStartAtTop, ARefusedOpenLeavesTheListsWhereTheyWere) {
    Scrolled host;
    // Only the soul list's vertical and the item list's horizontal position are kept and compared;
    // a 10-byte file is the refused open here.
    const int soulScroll = host.view().soulList()->verticalScrollBar()->value();
    const int itemScroll = host.view().itemList()->horizontalScrollBar()->value();
    host.chooser.openAnswers << host.saveFile("short.sav", std::vector<unsigned char>(10, 1));
    host.action(ids::kFileOpen)->trigger();
    QApplication::processEvents();
    EXPECT_EQ(host.view().soulList()->verticalScrollBar()->value(), soulScroll);
    EXPECT_EQ(host.view().itemList()->horizontalScrollBar()->value(), itemScroll);
}

}  // namespace
