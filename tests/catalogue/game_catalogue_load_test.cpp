// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "catalogue/game_catalogue.h"
#include "edit/app_state.h"
#include "support/case_printer.h"
#include "support/temp_data_root.h"

namespace {

using case_printer::PrintTo;

constexpr const char* kSouls = "SoulDataList.dat";
constexpr const char* kItems = "ItemDataList.dat";
constexpr const char* kSkills = "SkillDataList.dat";
constexpr const char* kEquipSkills = "EquipSkillDataList.dat";
constexpr const char* kItemSkills = "ItemSkillDataList.txt";
// Every list file a load reads, for tests that write all of them.
constexpr const char* kAllLists[] = {kSouls, kItems, kSkills, kEquipSkills, kItemSkills};

// Each test gets its own temporary data root, set on a fresh catalogue before the body runs;
// write() defaults to variant 0 and script 0.
class CatalogueLoad : public ::testing::Test {
  protected:
    CatalogueLoad() { catalogue.setDataRoot(root.path()); }

    void write(const char* list, const std::string& bytes, int variant = 0, int script = 0) {
        root.writeList(variant, script, list, bytes);
    }

    TempDataRoot root;
    GameCatalogue catalogue;
};

// Souls keep the first row of a repeated id and drop the later one, so two ids give count 2.
// Columns map by position: column 2 to value2, 5 to category, 6 to value6 and 7 to text.
TEST_F(CatalogueLoad, FirstSoulRowOfAnIdWins) {
    write(kSouls, "7 first 1 2 3 4 5 soul-text\n8 other\n7 second 9 9 9 9 9 x\n");
    catalogue.load(0, 0);

    ASSERT_EQ(catalogue.count(kKindSoul), 2);
    const int row = catalogue.rowOf(kKindSoul, 7);
    ASSERT_EQ(row, 0);
    const SoulData& soul = catalogue.soul(row);
    EXPECT_EQ(soul.id, 7);
    EXPECT_EQ(soul.name, "first");
    EXPECT_EQ(soul.value2, 1);
    EXPECT_EQ(soul.category, 4);
    EXPECT_EQ(soul.value6, 5);
    EXPECT_EQ(soul.text, "soul-text");
    EXPECT_EQ(catalogue.rowOf(kKindSoul, 8), 1);
}

// Items do the opposite: the later row of id 7 replaces the earlier record but keeps its place at
// row 0, so id 3 stays at row 1. Column 3 is read as a float and column 7 as category.
TEST_F(CatalogueLoad, LastItemRowOfAnIdWinsAtTheFirstPlace) {
    write(kItems,
          "7 old t2 1.5 t4 5 t6 4 8 9 10 11 t12\n"
          "3 other\n"
          "7 new u2 2.25 u4 6 u6 12 18 19 20 21 u12\n");
    catalogue.load(0, 0);

    ASSERT_EQ(catalogue.count(kKindItem), 2);
    ASSERT_EQ(catalogue.rowOf(kKindItem, 7), 0);
    ASSERT_EQ(catalogue.rowOf(kKindItem, 3), 1);
    const ItemData& item = catalogue.item(0);
    EXPECT_EQ(item.name, "new");
    EXPECT_EQ(item.text2, "u2");
    EXPECT_FLOAT_EQ(item.real3, 2.25f);
    EXPECT_EQ(item.text4, "u4");
    EXPECT_EQ(item.value5, 6);
    EXPECT_EQ(item.text6, "u6");
    EXPECT_EQ(item.category, 12);
    EXPECT_EQ(item.value8, 18);
    EXPECT_EQ(item.value11, 21);
    EXPECT_EQ(item.text12, "u12");
}

// The later row replaces the whole record, so text2 becomes empty and category 0 rather than
// keeping the earlier row's values.
TEST_F(CatalogueLoad, ARepeatedItemIdClearsFieldsTheLaterRowLacks) {
    write(kItems, "7 old t2 1.5 t4 5 t6 4\n7 new\n");
    catalogue.load(0, 0);
    ASSERT_EQ(catalogue.count(kKindItem), 1);
    EXPECT_EQ(catalogue.item(0).name, "new");
    EXPECT_EQ(catalogue.item(0).text2, "");
    EXPECT_EQ(catalogue.item(0).category, 0);
}

// Skill and equip-skill ids go up to 1000 inclusive, and 1001 is dropped. The two rows for skill
// id 5 leave one record, taken from the later row, so the skill count is 2 (ids 1000 and 5).
TEST_F(CatalogueLoad, SkillIdsEndAtOneThousand) {
    write(kSkills, "1000 1 top\n1001 1 past\n5 12.9 name -3.7 t4 1e2 2.5\n5 1 again 0 x 0 3\n");
    write(kEquipSkills, "1001 0 past\n1000 0 top\n7 0 guard\n");
    catalogue.load(0, 0);

    ASSERT_EQ(catalogue.count(kKindSkill), 2);
    EXPECT_EQ(catalogue.rowOf(kKindSkill, 1000), 0);
    EXPECT_EQ(catalogue.rowOf(kKindSkill, 1001), GameCatalogue::kAbsent);
    const SkillData& skill = catalogue.skill(catalogue.rowOf(kKindSkill, 5));
    EXPECT_EQ(skill.name, "again");
    EXPECT_EQ(skill.category, 3);

    ASSERT_EQ(catalogue.count(kKindEquipSkill), 2);
    EXPECT_EQ(catalogue.equipSkill(catalogue.rowOf(kKindEquipSkill, 1000)).name, "top");
    EXPECT_EQ(catalogue.equipSkill(catalogue.rowOf(kKindEquipSkill, 7)).name, "guard");
}

// Numeric columns are read as decimals and cut toward zero: 12.9→12, -3.7→-3, 1e2→100, 2.5→2.
TEST_F(CatalogueLoad, SkillNumberColumnsTruncateTowardZero) {
    write(kSkills, "5 12.9 name -3.7 t4 1e2 2.5\n");
    catalogue.load(0, 0);
    ASSERT_EQ(catalogue.count(kKindSkill), 1);
    const SkillData& skill = catalogue.skill(0);
    EXPECT_EQ(skill.value1, 12);
    EXPECT_EQ(skill.value3, -3);
    EXPECT_EQ(skill.value5, 100);
    EXPECT_EQ(skill.category, 2);
    EXPECT_EQ(skill.text4, "t4");
}

// All six item-skill rows are stored in file order, even those no map can reach. The map is chosen
// by kind kKindItemSkill plus the row's type, and the later of the two type 2, id 5 rows takes
// that entry, so it points at row 1.
TEST_F(CatalogueLoad, ItemSkillsKeepEveryRowAndTheLaterTakesTheMap) {
    write(kItemSkills,
          "2 5 first x3\n"
          "2 5 second y3\n"
          "6 5 unknown-type\n"
          "-1 5 negative-type\n"
          "2 1000 past-map\n"
          "0 0 zero\n");
    catalogue.load(0, 0);

    ASSERT_EQ(catalogue.count(kKindItemSkill), 6);
    EXPECT_EQ(catalogue.rowOf(kKindItemSkill + 2, 5), 1);
    EXPECT_EQ(catalogue.itemSkill(0).text, "first");
    EXPECT_EQ(catalogue.itemSkill(1).text, "second");
    EXPECT_EQ(catalogue.itemSkill(1).text3, "y3");
    EXPECT_EQ(catalogue.itemSkill(2).type, 6);
    EXPECT_EQ(catalogue.itemSkill(2).id, 5);
    EXPECT_EQ(catalogue.itemSkill(4).id, 1000);
    EXPECT_EQ(catalogue.rowOf(kKindItemSkill, 0), 5);
    // Neither type 6 nor the id 1000 has a map entry anywhere.
    for (int kind = 0; kind < kKindCount; ++kind) {
        EXPECT_NE(catalogue.rowOf(kind, 5), 2) << "kind " << kind;
        EXPECT_NE(catalogue.rowOf(kind, 1000), 4) << "kind " << kind;
    }
    EXPECT_EQ(catalogue.rowOf(16, 5), GameCatalogue::kAbsent);
}

// Soul ids run from 0 to 4999 and item ids from 0 to 2999; anything outside, negative or too
// large, is skipped. The skills here are all outside, so none load. The three item-skill rows are
// stored regardless, but the loop checks that none of these ids reaches any map.
TEST_F(CatalogueLoad, IdsOutsideTheMapsAreSkipped) {
    write(kSouls, "-7 neg\n999999 big\n5000 edge\n4999 last\n");
    write(kItems, "-7 neg\n999999 big\n3000 edge\n2999 last\n");
    write(kSkills, "-7 0 neg\n999999 0 big\n");
    write(kItemSkills, "1 -7 neg\n1 999999 big\n999999 1 type\n");
    catalogue.load(0, 0);

    EXPECT_EQ(catalogue.count(kKindSoul), 1);
    EXPECT_EQ(catalogue.rowOf(kKindSoul, 4999), 0);
    EXPECT_EQ(catalogue.count(kKindItem), 1);
    EXPECT_EQ(catalogue.rowOf(kKindItem, 2999), 0);
    EXPECT_EQ(catalogue.count(kKindSkill), 0);
    EXPECT_EQ(catalogue.count(kKindItemSkill), 3);
    for (int kind = 0; kind < kKindCount; ++kind) {
        for (int id : {-7, 999999, 5000, 3000, 1000}) {
            EXPECT_EQ(catalogue.rowOf(kind, id), GameCatalogue::kAbsent)
                << "kind " << kind << " id " << id;
        }
    }
}

// Of these lines only "4 four" and "abc zero" become records. Comments, blank lines and blanks
// before a slash give none, and the blanks and tab before 4 are skipped.
TEST_F(CatalogueLoad, RowsWithoutAnIdAreSkipped) {
    write(kItems, "/ a comment\n\n   \n  / note\n \t 4 four\nabc zero\n");
    catalogue.load(0, 0);
    ASSERT_EQ(catalogue.count(kKindItem), 2);
    EXPECT_EQ(catalogue.item(0).id, 4);
    EXPECT_EQ(catalogue.item(0).name, "four");
    // Column 0 without digits reads as id 0.
    EXPECT_EQ(catalogue.rowOf(kKindItem, 0), 1);
}

// Items stop at 1000 records and souls at 500, so ids past those rows are absent even though they
// fit the maps.
TEST_F(CatalogueLoad, TablesStopAtTheirCapacity) {
    std::string items;
    std::string souls;
    for (int id = 0; id < 1100; ++id) items += std::to_string(id) + " i\n";
    for (int id = 0; id < 600; ++id) souls += std::to_string(id) + " s\n";
    write(kItems, items);
    write(kSouls, souls);
    catalogue.load(0, 0);

    EXPECT_EQ(catalogue.count(kKindItem), 1000);
    EXPECT_EQ(catalogue.rowOf(kKindItem, 999), 999);
    EXPECT_EQ(catalogue.rowOf(kKindItem, 1000), GameCatalogue::kAbsent);
    EXPECT_EQ(catalogue.count(kKindSoul), 500);
    EXPECT_EQ(catalogue.rowOf(kKindSoul, 500), GameCatalogue::kAbsent);
}

// A load after one with fewer rows reads all of its own, and a record a caller
// holds stays where it was through later loads of more rows and of fewer.
TEST_F(CatalogueLoad, RecordsStayInPlaceThroughLoadsOfOtherSizes) {
    const auto numbered = [](int rows, const char* name) {
        std::string text;
        for (int id = 0; id < rows; ++id) text += std::to_string(id) + " " + name + "\n";
        return text;
    };
    write(kItems, numbered(2, "few"), 0, 0);
    write(kItems, numbered(1000, "many"), 1, 0);
    write(kSkills, numbered(3, "few"), 0, 0);
    write(kSkills, numbered(900, "many"), 1, 0);
    catalogue.load(0, 0);
    const ItemData* firstItem = &catalogue.item(0);
    const SkillData* firstSkill = &catalogue.skill(0);

    // Growing from 2 to 1000 items and from 3 to 900 skills leaves record 0 at the same address.
    catalogue.load(1, 0);
    EXPECT_EQ(catalogue.count(kKindItem), 1000);
    EXPECT_EQ(catalogue.item(999).name, "many");
    EXPECT_EQ(catalogue.count(kKindSkill), 900);
    EXPECT_EQ(catalogue.skill(899).id, 899);
    EXPECT_EQ(&catalogue.item(0), firstItem);
    EXPECT_EQ(&catalogue.skill(0), firstSkill);

    // Shrinking back to 2 items keeps that address valid and refilled, and indexes from 2 up now
    // throw.
    catalogue.load(0, 0);
    EXPECT_EQ(catalogue.count(kKindItem), 2);
    EXPECT_EQ(firstItem->name, "few");
    EXPECT_EQ(&catalogue.item(0), firstItem);
    EXPECT_THROW(catalogue.item(2), std::out_of_range);
}

// Only the script 0 set is written, so loading script 1 finds no lists. Every table empties and no
// id maps, yet the catalogue reports script 1 as loaded.
TEST_F(CatalogueLoad, MissingTraditionalSetGivesEmptyTables) {
    for (const char* list : kAllLists) write(list, "1 1 1 1\n");
    catalogue.load(0, 0);
    ASSERT_EQ(catalogue.count(kKindItem), 1);

    catalogue.load(0, 1);
    for (int kind : {1, 2, 3, 4, 10}) EXPECT_EQ(catalogue.count(kind), 0) << "kind " << kind;
    for (int kind : {1, 2, 3, 4, 10, 11}) {
        EXPECT_EQ(catalogue.rowOf(kind, 1), GameCatalogue::kAbsent) << "kind " << kind;
    }
    EXPECT_EQ(catalogue.loadedScript(), 1);
    EXPECT_THROW(catalogue.item(0), std::out_of_range);
}

// Loading the same variant and script again reads nothing from disk, so the removed list goes
// unnoticed. Only after another pair was loaded does the reload read again and find the list gone.
TEST_F(CatalogueLoad, SecondLoadOfThePairReadsNothing) {
    write(kItems, "7 sword\n", 1, 0);
    catalogue.load(1, 0);
    ASSERT_EQ(catalogue.count(kKindItem), 1);

    root.removeList(1, 0, kItems);
    catalogue.load(1, 0);
    EXPECT_EQ(catalogue.count(kKindItem), 1);
    EXPECT_EQ(catalogue.item(0).name, "sword");

    // Another pair reads again and finds the list gone.
    catalogue.load(0, 0);
    catalogue.load(1, 0);
    EXPECT_EQ(catalogue.count(kKindItem), 0);
}

// A load without texts has every id and number and no text; one that wants the
// texts reads the lists again, and a later load without them keeps them.
TEST_F(CatalogueLoad, ALoadWithoutTextsKeepsIdsAndNumbersOnly) {
    write(kItems, "7 sword t2 1.5 t4 5 t6 4 8 9 10 11 t12\n");
    write(kSouls, "3 ember 1 2 3 4 5 soul-text\n");
    // Texts::Skipped fills ids and numbers but leaves every text empty.
    catalogue.load(0, 0, GameCatalogue::Texts::Skipped);
    ASSERT_EQ(catalogue.rowOf(kKindItem, 7), 0);
    EXPECT_EQ(catalogue.item(0).category, 4);
    EXPECT_FLOAT_EQ(catalogue.item(0).real3, 1.5F);
    EXPECT_EQ(catalogue.item(0).name, "");
    EXPECT_EQ(catalogue.item(0).text12, "");
    EXPECT_EQ(catalogue.soul(0).value6, 5);
    EXPECT_EQ(catalogue.soul(0).name, "");

    // A full load of the same pair reads again to fill the texts.
    catalogue.load(0, 0);
    EXPECT_EQ(catalogue.item(0).name, "sword");
    EXPECT_EQ(catalogue.soul(0).text, "soul-text");

    root.removeList(0, 0, kItems);
    // With the texts already loaded, a later Skipped load of the pair keeps them even though the
    // file is gone.
    catalogue.load(0, 0, GameCatalogue::Texts::Skipped);
    EXPECT_EQ(catalogue.item(0).name, "sword");
}

// Variant 0 and variant 1 read separate folders. load(2, 0) reads what was written as variant 1,
// while loadedVariant still reports 2.
TEST_F(CatalogueLoad, VariantsReadTheirOwnFolder) {
    write(kItems, "1 halvet\n", 0, 0);
    write(kItems, "1 ostrel\n", 1, 0);
    catalogue.load(0, 0);
    EXPECT_EQ(catalogue.item(0).name, "halvet");
    catalogue.load(2, 0);
    EXPECT_EQ(catalogue.item(0).name, "ostrel");
    EXPECT_EQ(catalogue.loadedVariant(), 2);
}

// Expected shifts a to d for a variant number.
struct OffsetCase {
    const char* name;
    int variant;
    std::array<std::int32_t, 4> shifts;
};

class VariantShiftsOfState : public ::testing::TestWithParam<OffsetCase> {};

// AppState's shift getters must follow currentVariant and agree with shiftsFor for the same
// number.
TEST_P(VariantShiftsOfState, FollowTheCurrentVariant) {
    AppState state;
    state.currentVariant = GetParam().variant;
    const auto& s = GetParam().shifts;
    EXPECT_EQ((std::array<std::int32_t, 4>{state.shiftA(), state.shiftB(), state.shiftC(),
                                           state.shiftD()}),
              s);
    // The state derives its shifts from the one statement of them.
    const VariantShifts stated = shiftsFor(GetParam().variant);
    EXPECT_EQ((std::array<std::int32_t, 4>{stated.a, stated.b, stated.c, stated.d}), s);
}

// Only variant 0 has all shifts at zero; 1, 7 and -1 all give 0, 400, 800, 800.
INSTANTIATE_TEST_SUITE_P(Variants, VariantShiftsOfState,
                         ::testing::Values(OffsetCase{"Halvet", 0, {0, 0, 0, 0}},
                                           OffsetCase{"Ostrel", 1, {0, 400, 800, 800}},
                                           OffsetCase{"OtherNonZero", 7, {0, 400, 800, 800}},
                                           OffsetCase{"Negative", -1, {0, 400, 800, 800}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Script 0 decodes as GBK and script 1 as Big5, and names come out as UTF-8.
TEST_F(CatalogueLoad, DecodesEachSetFromItsCodePage) {
    write(kItems, "1 \xBD\xA3\n", 0, 0);          // GBK 剑
    write(kItems, "1 \xBC\x43\n", 0, 1);          // Big5 劍
    write(kSouls, "2 \xBB\xF0\xBB\xEA\n", 0, 0);  // GBK 火魂
    catalogue.load(0, 0);
    EXPECT_EQ(catalogue.item(0).name, "剑");
    EXPECT_EQ(catalogue.soul(0).name, "火魂");
    catalogue.load(0, 1);
    EXPECT_EQ(catalogue.item(0).name, "劍");
}

// Under both scripts, 0x81 becomes one U+FFFD, encoded EF BF BD in UTF-8, while the 0x7f after it
// is kept as itself. The second script 1 row gives a single U+FFFD for its whole pair.
TEST_F(CatalogueLoad, UndecodableBytesBecomeReplacementCharacters) {
    write(kItems,
          "1 a\x81\x7f"
          "b\n2 \xA3\xC5\n",
          0, 1);
    write(kItems,
          "1 a\x81\x7f"
          "b\n",
          0, 0);
    catalogue.load(0, 0);
    EXPECT_EQ(catalogue.item(0).name,
              "a\xEF\xBF\xBD\x7f"
              "b");
    catalogue.load(0, 1);
    EXPECT_EQ(catalogue.item(0).name,
              "a\xEF\xBF\xBD\x7f"
              "b");
    EXPECT_EQ(catalogue.item(1).name, "\xEF\xBF\xBD");
}

// The item line is 2 + 4998 + 1 = 5001 bytes, read in pieces of 1023. The first piece makes record
// 7, whose name keeps 24 characters. The four later pieces each make a record of id 0 that shares
// one place, so together with id 8 the count is 3.
TEST_F(CatalogueLoad, FiveThousandByteLineIsReadInPieces) {
    std::string swords;
    for (int i = 0; i < 2499; ++i) swords += "\xBD\xA3";
    write(kItems, "7 " + swords + "\n8 next\n");
    catalogue.load(0, 0);

    std::string expected;
    for (int i = 0; i < 24; ++i) expected += "剑";
    ASSERT_NE(catalogue.rowOf(kKindItem, 7), GameCatalogue::kAbsent);
    EXPECT_EQ(catalogue.item(catalogue.rowOf(kKindItem, 7)).name, expected);
    ASSERT_NE(catalogue.rowOf(kKindItem, 8), GameCatalogue::kAbsent);
    EXPECT_EQ(catalogue.item(catalogue.rowOf(kKindItem, 8)).name, "next");
    // The line's later pieces are rows of their own, whose column 0 holds no digits.
    EXPECT_NE(catalogue.rowOf(kKindItem, 0), GameCatalogue::kAbsent);
    EXPECT_EQ(catalogue.count(kKindItem), 3);
}

// Soul names keep 51 of the 60 bytes written, and texts keep 127 of the 200.
TEST_F(CatalogueLoad, LongTextsAreCutToTheirField) {
    write(kSouls, "1 " + std::string(60, 'n') + " 0 0 0 0 0 " + std::string(200, 't') + "\n");
    catalogue.load(0, 0);
    ASSERT_EQ(catalogue.count(kKindSoul), 1);
    EXPECT_EQ(catalogue.soul(0).name, std::string(51, 'n'));
    EXPECT_EQ(catalogue.soul(0).text, std::string(127, 't'));
}

// Each accessor checks its index against its own table's count. Only one item was loaded, so item
// 1, item -1 and index 0 of every other table throw std::out_of_range.
TEST_F(CatalogueLoad, RecordsOutsideTheCountThrow) {
    write(kItems, "1 a\n");
    catalogue.load(0, 0);
    EXPECT_NO_THROW(catalogue.item(0));
    EXPECT_THROW(catalogue.item(1), std::out_of_range);
    EXPECT_THROW(catalogue.item(-1), std::out_of_range);
    EXPECT_THROW(catalogue.soul(0), std::out_of_range);
    EXPECT_THROW(catalogue.skill(0), std::out_of_range);
    EXPECT_THROW(catalogue.equipSkill(0), std::out_of_range);
    EXPECT_THROW(catalogue.itemSkill(0), std::out_of_range);
}

// rowOf gives kAbsent for an id between loaded ones, past the item map or negative. It does the
// same for kind 5, which has no map, and for kinds outside 0 to kKindCount - 1; count likewise
// gives 0 for such kinds.
TEST_F(CatalogueLoad, RowOfAnswersAbsentOutsideMaps) {
    write(kItems, "1 a\n2999 z\n");
    catalogue.load(0, 0);
    EXPECT_EQ(catalogue.rowOf(kKindItem, 2999), 1);
    EXPECT_EQ(catalogue.rowOf(kKindItem, 3000), GameCatalogue::kAbsent);
    EXPECT_EQ(catalogue.rowOf(kKindItem, 2), GameCatalogue::kAbsent);
    EXPECT_EQ(catalogue.rowOf(kKindItem, -1), GameCatalogue::kAbsent);
    EXPECT_EQ(catalogue.rowOf(5, 1), GameCatalogue::kAbsent);
    EXPECT_EQ(catalogue.rowOf(-1, 1), GameCatalogue::kAbsent);
    EXPECT_EQ(catalogue.rowOf(kKindCount, 1), GameCatalogue::kAbsent);
    EXPECT_EQ(catalogue.count(-1), 0);
    EXPECT_EQ(catalogue.count(kKindCount), 0);
}

// Before any load the variant reads -1 and every table is empty.
TEST(CatalogueUnloaded, HasNoRecordsAndNoMaps) {
    const GameCatalogue catalogue;
    EXPECT_EQ(catalogue.loadedVariant(), -1);
    EXPECT_EQ(catalogue.count(kKindItem), 0);
    EXPECT_EQ(catalogue.rowOf(kKindItem, 0), GameCatalogue::kAbsent);
    EXPECT_THROW(catalogue.item(0), std::out_of_range);
}

}  // namespace
