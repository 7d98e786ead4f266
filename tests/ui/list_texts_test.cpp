// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/list_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "app/shell_fixture.h"
#include "catalogue/catalogue_kind.h"
#include "catalogue/game_catalogue.h"
#include "edit/app_state.h"
#include "res/ids.h"
#include "save/save_file.h"
#include "support/case_printer.h"

namespace {

using case_printer::PrintTo;

using namespace shell_fixture;

// A save whose records carry every case the cells have to name.
std::vector<unsigned char> textsSave() {
    // Items 1 to 5 become rows 0 to 4 of the item list. Each row carries the cases that the cell
    // table below checks.
    SaveBuilder builder;
    // item(id, kind, slot count, soul): this sword has three slots and soul -1.
    CItem three = item(1, kSword, 3, -1);
    three.attrSlots[0] = slot(0, kStrCode, 10);
    // Group 99 with code 0 reads as an empty slot, followed by the slot value 4.
    three.attrSlots[1] = slot(99, 0, 4);
    three.attrSlots[2] = slot(0, kAgiCode, -5);
    // The fourth slot holds data, but the slot count is 3, so column 7 stays empty.
    three.attrSlots[3] = slot(0, kStrCode, 333);  // beyond its slot count
    builder.item(three);

    CItem eighteen = item(2, kCoat, 18, kFire);
    // 18 is more than kAttributeSlots. Slot k gets group 1, code 5 and value k, and columns 4 to
    // 19 show slots 0 to 15.
    for (int k = 0; k < kAttributeSlots; ++k) eighteen.attrSlots[k] = slot(1, 5, k);
    builder.item(eighteen);

    // Kind 999 and soul 77 are in no list. The count 1000000 is far past the slot array, so the
    // columns stop at the last slot.
    CItem huge = item(3, 999, 1000000, 77);  // unknown kind and soul, damaged count
    for (int k = 0; k < kAttributeSlots; ++k) huge.attrSlots[k] = slot(0, kAgiCode, k);
    builder.item(huge);

    // A slot count of -4 shows no attribute. Soul -2, unlike -1, is named as an unknown number.
    builder.item(item(4, kSword, -4, -2));  // negative count
    CItem odd = item(5, kSword, 2, -1);
    // Type 7 has no list. Its cell reads "未知4587531": the key 458753 = 7 × 65536 + 1, by the
    // packing the wrapped-key check shows, followed by the value 1.
    odd.attrSlots[0] = slot(7, 1, 1);           // an attribute type no list has
    // Group 0x7fffffff overflows when it is packed with code 9; WrappedGroupStillNamesSomething
    // checks this cell.
    odd.attrSlots[1] = slot(0x7fffffff, 9, 2);  // a group whose key wraps
    builder.item(odd);

    // The ore kind gets two units. Potions are in no record, yet they still get a goods row.
    goods(builder, 20, kOre, 2);
    // The two fire souls check that duplicates keep their own rows. -1 and 500 are unknown souls,
    // and -7 is a negative value.
    builder.soul({kFire, 10}).soul({kFire, 11}).soul({-1, 0}).soul({500, -7});
    return builder.build();
}

// Every test writes the lists into its own data root and loads the catalogue from it before any
// save is parsed.
struct Fixture {
    TempDataRoot root;
    GameCatalogue catalogue;
    SaveFile save{&catalogue};

    Fixture() {
        writeLists(root);
        catalogue.setDataRoot(root.path());
        catalogue.load(0, 0);
    }
};

struct CellRow {
    const char* name;
    int list;
    int row;
    int column;
    const char* text;
};

class ListTexts : public ::testing::TestWithParam<CellRow> {};

// ParseSave gives 1 on success. cellText picks the item, goods or soul table by list id.
TEST_P(ListTexts, CellShowsRecordInPlace) {
    Fixture f;
    ASSERT_EQ(f.save.ParseSave(textsSave()), 1);
    const CellRow& row = GetParam();
    EXPECT_EQ(list_texts::cellText(row.list, f.save, f.catalogue, row.row, row.column), row.text);
}

constexpr int kItems = ids::kItemList;
constexpr int kGoods = ids::kConsumableList;
constexpr int kSouls = ids::kSoulList;

// Item columns are 0 id, 1 kind name, 2 slot count, 3 soul, and 4 to 19 one per attribute slot. An
// attribute cell shows the name and then the value. Unknown names read "未知" with their number.
// Soul -1 shows "无" on an item, but it is an unknown number in the soul list. Rows or columns out
// of range, and lists without a table, give "".
INSTANTIATE_TEST_SUITE_P(
    Cells, ListTexts,
    ::testing::Values(
        CellRow{"ItemId", kItems, 0, 0, "1"}, CellRow{"ItemName", kItems, 0, 1, "Sword"},
        CellRow{"SlotCountThree", kItems, 0, 2, "3"}, CellRow{"NoSoulIsWu", kItems, 0, 3, "无"},
        CellRow{"AttributeThenValue", kItems, 0, 4, "Str10"},
        CellRow{"EmptySlotGroup99", kItems, 0, 5, "空属性槽4"},
        CellRow{"NegativeValue", kItems, 0, 6, "Agi-5"},
        CellRow{"PastSlotCountEmpty", kItems, 0, 7, ""},
        CellRow{"LastAttributeColumnEmpty", kItems, 0, 19, ""},
        CellRow{"SlotCountEighteen", kItems, 1, 2, "18"},
        CellRow{"KnownSoul", kItems, 1, 3, "Fire"},
        CellRow{"TypedAttribute", kItems, 1, 4, "Crit0"},
        CellRow{"SixteenthSlotShown", kItems, 1, 19, "Crit15"},
        CellRow{"NoSeventeenthColumn", kItems, 1, 20, ""},
        CellRow{"UnknownKind", kItems, 2, 1, "未知999"},
        CellRow{"HugeSlotCount", kItems, 2, 2, "1000000"},
        CellRow{"UnknownSoul", kItems, 2, 3, "未知77"},
        CellRow{"HugeCountStopsAtSixteen", kItems, 2, 19, "Agi15"},
        CellRow{"NegativeSlotCountShowsNone", kItems, 3, 4, ""},
        CellRow{"OtherNegativeSoul", kItems, 3, 3, "未知-2"},
        CellRow{"UnlistedAttributeType", kItems, 4, 4, "未知4587531"},
        CellRow{"RowPastEquipList", kItems, 5, 0, ""}, CellRow{"NegativeRow", kItems, -1, 0, ""},
        CellRow{"NegativeColumn", kItems, 0, -1, ""},
        CellRow{"UnownedGoodsZero", kGoods, 0, 1, "0"},
        CellRow{"GoodsName", kGoods, 0, 0, "Potion"}, CellRow{"OwnedGoods", kGoods, 1, 1, "2"},
        CellRow{"GoodsPastList", kGoods, 2, 0, ""}, CellRow{"SoulName", kSouls, 0, 0, "Fire"},
        CellRow{"SoulValue", kSouls, 0, 1, "10"},
        CellRow{"DuplicateSoulOwnRow", kSouls, 1, 0, "Fire"},
        CellRow{"DuplicateSoulOwnValue", kSouls, 1, 1, "11"},
        CellRow{"SoulMinusOneInSoulList", kSouls, 2, 0, "未知-1"},
        CellRow{"UnknownSoulRecord", kSouls, 3, 0, "未知500"},
        CellRow{"NegativeSoulValue", kSouls, 3, 1, "-7"},
        CellRow{"SoulPastTable", kSouls, 4, 0, ""},
        CellRow{"OtherList", ids::kSkillList, 0, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// 0x7fffffff packed with 9 wraps to 0xffff0009 as an int. The cell still gets a name and ends with
// its value 2.
TEST(ListTexts, WrappedGroupStillNamesSomething) {
    Fixture f;
    ASSERT_EQ(f.save.ParseSave(textsSave()), 1);
    const std::string text = list_texts::itemCell(f.save, f.catalogue, 4, 5);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.substr(text.size() - 1), "2");
    EXPECT_EQ(attributeKey(0x7fffffff, 9), static_cast<int>(0xffff0009u));
}

TEST(ListTexts, TenThousandSoulsEachRead) {
    Fixture f;
    SaveBuilder builder;
    // Even souls are fire and odd ones are kind 12345, with value i. This checks the last row and
    // one row past it.
    for (int i = 0; i < 10000; ++i) builder.soul({i % 2 == 0 ? kFire : 12345, i});
    ASSERT_EQ(f.save.ParseSave(builder.build()), 1);
    EXPECT_EQ(list_texts::soulCell(f.save, f.catalogue, 9998, 0), "Fire");
    EXPECT_EQ(list_texts::soulCell(f.save, f.catalogue, 9999, 0), "未知12345");
    EXPECT_EQ(list_texts::soulCell(f.save, f.catalogue, 9999, 1), "9999");
    EXPECT_EQ(list_texts::soulCell(f.save, f.catalogue, 10000, 1), "");
}

TEST(ListTexts, NothingLoadedGivesEmptyTexts) {
    Fixture f;
    // RebuildLists without a parsed save leaves the item and soul lists empty.
    f.save.RebuildLists();
    EXPECT_EQ(list_texts::itemCell(f.save, f.catalogue, 0, 0), "");
    EXPECT_EQ(list_texts::soulCell(f.save, f.catalogue, 0, 0), "");
    // The goods list has a row per stackable kind even without a save.
    EXPECT_EQ(list_texts::consumableCell(f.save, f.catalogue, 1, 0), "Ore");
    EXPECT_EQ(list_texts::consumableCell(f.save, f.catalogue, 1, 1), "0");
}

struct TitlesRow {
    const char* name;
    int script;
    int list;
    std::vector<std::string> titles;  // the first ones, in order
    std::size_t count;
};

class ColumnTitles : public ::testing::TestWithParam<TitlesRow> {};

TEST_P(ColumnTitles, InScriptWithWidths) {
    const TitlesRow& row = GetParam();
    AppState state;
    // textScript 0 gives the simplified titles and 1 the traditional ones. Only the first titles
    // are compared, together with the column count.
    state.textScript = row.script;
    const auto columns = list_texts::columnsOf(row.list, state);
    ASSERT_EQ(columns.size(), row.count);
    for (std::size_t i = 0; i < row.titles.size(); ++i)
        EXPECT_EQ(columns[i].title, row.titles[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ColumnTitles,
    ::testing::Values(TitlesRow{"ItemsSimplified",
                                0,
                                ids::kItemList,
                                {"编号", "名称", "属性数量", "武魂", "属性1", "属性2"},
                                20},
                      TitlesRow{"ItemsTraditional",
                                1,
                                ids::kItemList,
                                {"編號", "名稱", "屬性數量", "武魂", "屬性1"},
                                20},
                      TitlesRow{"Goods", 0, ids::kConsumableList, {"名称", "数量"}, 2},
                      TitlesRow{"SoulsTraditional", 1, ids::kSoulList, {"名稱", "數量"}, 2},
                      TitlesRow{"Other", 0, ids::kSkillList, {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColumnTitles, ItemWidthsAndLastTitle) {
    AppState state;
    // The default AppState gives script 0. The first four widths are 45, 120, 65 and 100, and each
    // of the 16 attribute columns is 100 wide.
    const auto columns = list_texts::columnsOf(ids::kItemList, state);
    ASSERT_EQ(columns.size(), 20u);
    const int widths[] = {45, 120, 65, 100};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(columns[static_cast<std::size_t>(i)].width, widths[i]);
    for (std::size_t i = 4; i < 20; ++i) EXPECT_EQ(columns[i].width, 100);
    EXPECT_EQ(columns[19].title, "属性16");
}

// The find bar searches the column nameColumnOf answers: it must be the one titled so.
TEST(ColumnTitles, NameColumnIsTheOneTitledName) {
    AppState state;
    for (int list : {ids::kItemList, ids::kConsumableList, ids::kSoulList}) {
        const auto columns = list_texts::columnsOf(list, state);
        const int name = list_texts::nameColumnOf(list);
        ASSERT_GE(name, 0) << list;
        ASSERT_LT(static_cast<std::size_t>(name), columns.size()) << list;
        EXPECT_EQ(columns[static_cast<std::size_t>(name)].title, "名称") << list;
    }
    // Lists without a table answer -1.
    EXPECT_EQ(list_texts::nameColumnOf(ids::kSkillList), -1);
}

}  // namespace
