// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/list_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "edit/app_state.h"
#include "res/ids.h"
#include "save/save_fixture.h"

// One row per list: each id and each part found once and back, and what a row says
// of its list (rows, columns, the name column) is what the save and the texts hold.

namespace {

using namespace kinds;

struct ListCase {
    int listId;
    EditPart part;
    int rows;        // in the save below
    int nameColumn;  // 0-based
};

const ListCase kListCases[] = {
    {ids::kItemList, EditPart::Equipment, 1, 1},
    {ids::kConsumableList, EditPart::Goods, 5, 0},
    {ids::kSoulList, EditPart::Souls, 2, 0},
};

class ListTables : public testing::TestWithParam<ListCase> {};

TEST_P(ListTables, DescribeTheirList) {
    const ListCase& c = GetParam();
    SaveFixture f;
    SaveBuilder builder;
    CItem sword = CItem::fresh(1, kSword);
    sword.soulId = -1;
    builder.item(sword).itemRef({kSword, 1}).bagSlot(0, {kSword, 1, 1});
    builder.unit(10, kOre).bagSlot(1, {kOre, -1, 1});
    builder.soul({3, 100}).soul({4, 101});
    ASSERT_EQ(f.parse(builder.build()), 1);

    const ListTable* list = listWithId(c.listId);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list, listOfPart(c.part));
    EXPECT_EQ(list->part, c.part);
    EXPECT_EQ(list->rowCount(f.save), c.rows);
    EXPECT_EQ(list->nameColumn, c.nameColumn);
    EXPECT_EQ(list_texts::nameColumnOf(c.listId), c.nameColumn);
    const auto columns = list->columns(AppState{});
    ASSERT_GT(static_cast<int>(columns.size()), c.nameColumn);
    // Every row has a name; past the last row or column there is no text.
    for (int row = 0; row < c.rows; ++row)
        EXPECT_FALSE(list->cell(f.save, f.catalogue, row, c.nameColumn).empty()) << row;
    EXPECT_EQ(list->cell(f.save, f.catalogue, c.rows, c.nameColumn), "");
    EXPECT_EQ(list->cell(f.save, f.catalogue, 0, static_cast<int>(columns.size())), "");
    EXPECT_EQ(list_texts::cellText(c.listId, f.save, f.catalogue, 0, c.nameColumn),
              list->cell(f.save, f.catalogue, 0, c.nameColumn));
}

INSTANTIATE_TEST_SUITE_P(Each, ListTables, testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::to_string(info.param.listId); });

TEST(ListTables, HoldEachListOnceAndNothingElse) {
    std::set<int> ids;
    for (const ListTable& list : listTables()) EXPECT_TRUE(ids.insert(list.listId).second);
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_EQ(listWithId(ids::kSkillList), nullptr);
    EXPECT_EQ(listOfPart(EditPart::Header), nullptr);
    EXPECT_EQ(listOfPart(EditPart::Everything), nullptr);
    EXPECT_EQ(list_texts::nameColumnOf(0), -1);
    EXPECT_TRUE(list_texts::columnsOf(0, AppState{}).empty());
}

}  // namespace
