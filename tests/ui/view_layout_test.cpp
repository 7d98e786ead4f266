// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHeaderView>
#include <QTabBar>

#include "app/view_host.h"
#include "platform/message_box.h"
#include "res/ids.h"
#include "support/save_editor_access.h"
#include "ui/basic_dialog.h"

namespace {

using namespace shell_fixture;

// Reads the display-role text of a column's horizontal header from the list's model, so the tests
// can compare titles in the script they were built in.
QString headerTitle(const CListCtrlEx& list, int column) {
    return list.model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
}

// No save is opened here. The view shares the editor's catalogue and has variant 0 loaded. It
// holds four tabs titled in the simplified script, with tab 0 current and its basic page shown.
// Every list starts with zero rows.
TEST(ViewLayout, FirstUpdateBuildsFourPagesAndEmptyLists) {
    ViewHost host;
    CHLVT_EditView& view = host.view;
    EXPECT_EQ(&view.catalogue(), &host.editor.catalogue());
    EXPECT_EQ(view.catalogue().loadedVariant(), 0);
    EXPECT_EQ(view.property("controlId").toInt(), ids::kTabControl);

    ASSERT_EQ(view.count(), 4);
    const QStringList tabs{"基本参数", "物品", "消耗品", "武魂"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(view.tabText(i), tabs[i]) << i;
    EXPECT_EQ(view.currentIndex(), 0);
    ASSERT_NE(view.basicDialog(), nullptr);
    // Inside tab 0, in the area that scrolls it when the window is smaller.
    EXPECT_TRUE(view.widget(0)->isAncestorOf(view.basicDialog()));
    EXPECT_TRUE(view.basicDialog()->isVisible());

    // Each field holds what one list must have: its control id and tab, its column count, and
    // whether it has an in-place cell editor. The widths field checks only as many leading columns
    // as it lists, so only the first 5 of the item list's 20 columns are checked.
    struct Expect {
        int id;
        int tab;
        int columns;
        bool editor;
        std::vector<int> widths;
    };
    const Expect lists[] = {
        {ids::kItemList, 1, 20, false, {45, 120, 65, 100, 100}},
        {ids::kConsumableList, 2, 2, true, {100, 100}},
        {ids::kSoulList, 3, 2, true, {100, 100}},
    };
    for (const Expect& e : lists) {
        CListCtrlEx& list = host.list(e.id);
        EXPECT_EQ(list.parentWidget(), view.widget(e.tab)) << e.id;
        EXPECT_EQ(list.controlId(), e.id);
        EXPECT_TRUE(list.isOwnerData());
        EXPECT_EQ(list.rowCount(), 0) << e.id;
        EXPECT_EQ(list.columnCount(), e.columns) << e.id;
        EXPECT_EQ(list.cellEditor() != nullptr, e.editor) << e.id;
        // Every list has the same fixed row height of 21.
        EXPECT_EQ(list.verticalHeader()->defaultSectionSize(), 21);
        // All three lists sit on tabs 1 to 3, and at start only tab 0 shows, so none of them is
        // visible.
        EXPECT_FALSE(list.isVisible()) << "only tab 0 shows at start";
        for (std::size_t c = 0; c < e.widths.size(); ++c)
            EXPECT_EQ(list.columnWidth(static_cast<int>(c)), e.widths[c])
                << e.id << " column " << c;
    }
    // Item list columns 4 to 19 are the attribute columns, and column c is titled with attribute
    // number c - 3. For example, column 4 is attribute 1 and column 19 is attribute 16.
    EXPECT_EQ(headerTitle(host.list(ids::kItemList), 4), "属性1");
    EXPECT_EQ(headerTitle(host.list(ids::kItemList), 19), "属性16");
    EXPECT_EQ(headerTitle(host.list(ids::kSoulList), 1), "数量");
}

// The argument 1 starts the host in the traditional script, so tab texts and column titles come
// out converted. Column 16 reads attribute 13, the traditional form of 16 - 3. Switching the state
// back to 0 and opening a save does not rebuild the titles.
TEST(ViewLayout, TraditionalScriptAtStartConvertsTabsAndTitlesOnce) {
    ViewHost host(1);
    EXPECT_EQ(host.view.tabText(0), "基本參數");
    EXPECT_EQ(host.view.tabText(2), "消耗品");
    EXPECT_EQ(headerTitle(host.list(ids::kItemList), 0), "編號");
    EXPECT_EQ(headerTitle(host.list(ids::kItemList), 16), "屬性13");
    host.state.textScript = 0;
    host.open(smallSave());
    EXPECT_EQ(headerTitle(host.list(ids::kItemList), 16), "屬性13") << "built once, kept as built";
}

// A second open replaces the rows of every list but keeps tab 3 current and visible. The
// consumable list keeps one row per stackable kind whatever the save holds. Because the second
// save has no goods, row 1 drops from a quantity of 2 to 0 instead of disappearing.
TEST(ViewLayout, SecondOpenRefreshesRowsAndKeepsTheTab) {
    ViewHost host;
    ASSERT_EQ(host.open(smallSave(2)), 1);
    EXPECT_EQ(host.list(ids::kItemList).rowCount(), 2);
    EXPECT_EQ(host.list(ids::kConsumableList).rowCount(), 2) << "one row per stackable kind";
    EXPECT_EQ(host.list(ids::kSoulList).rowCount(), 2);
    // Column 4 is the first attribute column, so it shows the first item's first attribute.
    EXPECT_EQ(host.cell(ids::kItemList, 0, 4), "Str10");
    EXPECT_EQ(host.cell(ids::kConsumableList, 1, 1), "2");

    host.showTab(3);
    SaveBuilder second;
    carry(second, 0, item(7, kCoat, 0, -1));
    for (int i = 0; i < 5; ++i) second.soul({kFrost, i});
    ASSERT_EQ(host.open(second.build()), 1);
    EXPECT_EQ(host.view.currentIndex(), 3);
    EXPECT_TRUE(host.list(ids::kSoulList).isVisible());
    EXPECT_EQ(host.list(ids::kItemList).rowCount(), 1);
    EXPECT_EQ(host.list(ids::kSoulList).rowCount(), 5);
    EXPECT_EQ(host.cell(ids::kItemList, 0, 0), "7");
    EXPECT_EQ(host.cell(ids::kConsumableList, 1, 1), "0");
    EXPECT_EQ(host.cell(ids::kSoulList, 4, 0), "Frost");
}

// The save is re-parsed through the editor's internals without notifying the view. The list still
// reports its old two rows. Painting it must show empty text for a row the save no longer has and
// raise no message box.
TEST(ViewLayout, RowTheSaveNoLongerHasPaintsEmptyWithoutMessage) {
    ViewHost host;
    ASSERT_EQ(host.open(smallSave()), 1);
    host.showTab(1);
    // The save changes under the list without the view being told.
    ASSERT_EQ(SaveEditorAccess::save(host.editor).ParseSave(SaveBuilder().build()), 1);
    platform::MessageBoxRecorder boxes;
    ASSERT_EQ(host.list(ids::kItemList).rowCount(), 2);
    (void)host.view.grab();
    EXPECT_EQ(host.cell(ids::kItemList, 1, 0), "");
    EXPECT_TRUE(boxes.shown().empty());
}

// The save has an unknown item kind, huge and negative counts, out-of-range attribute slots and
// 10000 souls with negative values. Ids the catalogue lacks show as 未知 followed by the number. The
// second item has no attributes, so its first attribute cell is empty.
TEST(ViewLayout, DamagedCountsStayResponsive) {
    ViewHost host;
    SaveBuilder builder;
    CItem huge = item(1, 12345, 1000000, 999);
    for (int k = 0; k < kAttributeSlots; ++k) huge.attrSlots[k] = slot(-7, 3, k);
    builder.item(huge).item(item(2, kSword, -9, -1));
    for (int i = 0; i < 10000; ++i) builder.soul({i, -i});
    ASSERT_EQ(host.open(builder.build()), 1);

    QElapsedTimer clock;
    clock.start();
    for (int tab : {1, 3}) {
        host.showTab(tab);
        (void)host.view.grab();
    }
    host.list(ids::kSoulList).scrollToBottom();
    (void)host.view.grab();
    // The 5-second bound covers building and painting tabs 1 and 3 and scrolling the 10000-row
    // soul list to its end.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(host.list(ids::kSoulList).rowCount(), 10000);
    EXPECT_EQ(host.cell(ids::kSoulList, 9999, 1), "-9999");
    EXPECT_EQ(host.cell(ids::kItemList, 0, 1), "未知12345");
    EXPECT_EQ(host.cell(ids::kItemList, 0, 3), "未知999");
    EXPECT_FALSE(host.cell(ids::kItemList, 0, 19).empty());
    EXPECT_EQ(host.cell(ids::kItemList, 1, 4), "");
}

// A click at the centre of tab 2's rectangle makes that page current and visible and hides the
// item list and page 0.
TEST(ViewLayout, TabClicksShowOnePage) {
    ViewHost host;
    QTabBar* bar = host.view.tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(2).center());
    EXPECT_EQ(host.view.currentIndex(), 2);
    EXPECT_TRUE(host.list(ids::kConsumableList).isVisible());
    EXPECT_FALSE(host.list(ids::kItemList).isVisible());
    EXPECT_FALSE(host.view.widget(0)->isVisible());
}

}  // namespace
