// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/basic_page_logic.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "edit/basic_page_fixture.h"
#include "support/case_printer.h"

namespace {

using case_printer::PrintTo;

using namespace basic_page_test;
using basic_page::BoundRow;
using basic_page::EquipSkillCells;
using basic_page::EquipSkillRow;

// Each test gets a fresh catalogue with the default variant and equipment ids 4, 1, 3, 2, plus a
// logic object bound to that catalogue. Because fx is declared before logic, it is built first, so
// the catalogue reference handed to the logic already exists.
class BasicPageLogicTest : public ::testing::Test {
  protected:
    CatalogueFixture fx;
    BasicPageLogic logic{fx.catalogue};
};

// ---- Value rows -------------------------------------------------------------------

struct CompanionCase {
    // Used only to name the instance, so the printed test name ends in Halvet or Ostrel.
    const char* name;
    int variant;
    // The expected labels and offsets of rows 12 to 16, in row order; each offset is one word
    // after the one before it.
    std::vector<std::string> labels;
    std::vector<std::int32_t> offsets;
};

class CompanionRowsTest : public BasicPageLogicTest,
                          public ::testing::WithParamInterface<CompanionCase> {};

// Rows 0, 4 and 11 are checked with the same label and offset for both variants; only the five
// companion rows move. For example, Ostrel's first companion sits at 58072, which is 560 bytes
// past Halvet's 57512.
TEST_P(CompanionRowsTest, FollowTheCurrentVariant) {
    const CompanionCase& c = GetParam();
    fx.useVariant(c.variant);
    const auto rows = logic.valueRows();
    ASSERT_EQ(rows.size(), 17u);
    // A value row binds a single word, so the two trailing fields stay -1.
    EXPECT_EQ(rows[0], (BoundRow{"等级", 40036, -1, -1}));
    EXPECT_EQ(rows[4], (BoundRow{"金钱", 40056, -1, -1}));
    EXPECT_EQ(rows[11], (BoundRow{"防", 40108, -1, -1}));
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(rows[12 + k], (BoundRow{c.labels[k], c.offsets[k], -1, -1})) << "companion " << k;
    }
}

// The lambda turns each case's name into the instance suffix, giving
// Variants/CompanionRowsTest.FollowTheCurrentVariant/Halvet and .../Ostrel.
INSTANTIATE_TEST_SUITE_P(
    Variants, CompanionRowsTest,
    ::testing::Values(CompanionCase{"Halvet",
                                    0,
                                    {"Avrelle", "Brusca", "Corlith", "Dunmaire", "Eskarel"},
                                    {57512, 57516, 57520, 57524, 57528}},
                      CompanionCase{"Ostrel",
                                    1,
                                    {"Fenwyre", "Galdren", "Hesquin", "Ilvara", "Jarvoss"},
                                    {58072, 58076, 58080, 58084, 58088}}),
    [](const auto& info) { return std::string(info.param.name); });

// Reloading with script 1 changes the label of row 6 but not row 5. Calling setScript(0) on the
// logic then overrides the catalogue's script for the labels only, without any reload.
TEST_F(BasicPageLogicTest, ValueLabelsFollowTheScript) {
    // The script the lists are read in, unless the page sets its own.
    fx.catalogue.load(fx.catalogue.loadedVariant(), 1);
    EXPECT_EQ(logic.valueRows()[5].label, "生命值");  // same in both scripts
    EXPECT_EQ(logic.valueRows()[6].label, "內力值");
    logic.setScript(0);
    EXPECT_EQ(logic.valueRows()[6].label, "内力值");
}

// ---- Skill rows ---------------------------------------------------------------------

TEST_F(BasicPageLogicTest, SkillRowsSkipTheGamesOwnIdsAndBindShiftedWords) {
    // The catalogue knows 80, 99, 200, 250 and 300. In this save, 79, 100, 150 and 199 produce no
    // row. Id 5000 is not in the catalogue but still gets a row, labelled with its number.
    fx.useVariant(layout::kOstrel);
    const auto header = headerOf(SaveBuilder(layout::kOstrel)
                                     .skills({{79, 1, 1},
                                              {80, 2, 2},
                                              {99, 3, 3},
                                              {100, 4, 4},
                                              {150, 5, 5},
                                              {199, 6, 6},
                                              {200, 7, 7},
                                              {5000, 8, 8}}));
    // Entries are numbered from 1, so 80, the second entry, has its id at 54188 + 8. Each SkillRow
    // holds the level and uses words in its bound row, with the id word beside them.
    const auto rows = logic.skillRows(header);
    // entry n: id 54188 + 4n, level 54988 + 4n, uses 57040 + 4n
    const std::vector<basic_page::SkillRow> expected{
        {{"skill80", 54988 + 8, 57040 + 8, -1}, 54188 + 8},
        {{"skill99", 54988 + 12, 57040 + 12, -1}, 54188 + 12},
        {{"skill200", 54988 + 28, 57040 + 28, -1}, 54188 + 28},
        {{"未知5000", 54988 + 32, 57040 + 32, -1}, 54188 + 32},
    };
    EXPECT_EQ(rows, expected);
}

// ---- Equip-skill rows ---------------------------------------------------------------

TEST_F(BasicPageLogicTest, EquipRowsOnePerCatalogueRecordWithTheLastEntryOfItsId) {
    // Entries are 2 twice, then 9, 3 and 1. Id 9 has no catalogue record and is dropped. Id 2
    // shows its later entry, with level 6 and exp 60.
    const auto header = headerOf(
        SaveBuilder().equipSkills({{2, 5, 50}, {9, 3, 3}, {3, 0, 7}, {1, -2, 11}, {2, 6, 60}}));
    // Rows follow catalogue order, not save order. Id 4 is not in the save, so its level and exp
    // are empty; levels of 0 and -2 are still shown as values.
    const std::vector<EquipSkillRow> expected{
        {"equip4", 4, std::nullopt, std::nullopt},
        {"equip1", 1, -2, 11},
        {"equip3", 3, 0, 7},
        {"equip2", 2, 6, 60},
    };
    EXPECT_EQ(logic.equipSkillRows(header), expected);
}

// ---- Difficulty ---------------------------------------------------------------------

TEST_F(BasicPageLogicTest, DifficultyBoxIndexIsTheStoredValuePlusOne) {
    // Stored values -1 through 2 map to box indexes 0 through 3. Anything outside that range,
    // including INT_MIN, gives -1 rather than stored + 1.
    struct Case {
        std::int32_t stored;
        int index;
    };
    for (const Case c : {Case{-1, 0}, Case{0, 1}, Case{1, 2}, Case{2, 3}, Case{-2, -1}, Case{3, -1},
                         Case{7, -1}, Case{INT_MIN, -1}}) {
        const auto header = headerOf(SaveBuilder().headerInt(layout::kDifficulty, c.stored));
        EXPECT_EQ(logic.difficultyIndex(header), c.index) << "stored " << c.stored;
    }
}

// Each case starts with 7 stored. Index 2 writes 1. Indexes -1 and 4 are not box entries, so the 7
// is left in place.
TEST_F(BasicPageLogicTest, StoringADifficultyWritesOnlyForABoxIndex) {
    struct Case {
        int index;
        std::int32_t stored;
    };
    for (const Case c :
         {Case{0, -1}, Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{-1, 7}, Case{4, 7}}) {
        auto header = headerOf(SaveBuilder().headerInt(layout::kDifficulty, 7));
        logic.storeDifficulty(header, c.index);
        EXPECT_EQ(wordAt(header, layout::kDifficulty), c.stored) << "index " << c.index;
    }
}

// ---- Equip-skill rebuild ----------------------------------------------------------------

// The words the rebuild may write: the count and slots 1..99 of the three columns.
std::set<std::size_t> equipTableWords(layout::Shifts s) {
    // These are word start offsets: the count, plus the id, level and exp word of every slot.
    std::set<std::size_t> words{layout::equipSkillCountOffset(s)};
    for (int n = 1; n <= layout::kEquipSkillSlots; ++n) {
        words.insert(layout::equipSkillIdOffset(s, n));
        words.insert(layout::equipSkillLevelOffset(s, n));
        words.insert(layout::equipSkillExpOffset(s, n));
    }
    return words;
}

// Every byte outside the equip-skill table is as it was.
void expectOnlyEquipTableChanged(const std::vector<unsigned char>& before,
                                 const std::vector<unsigned char>& after, layout::Shifts s) {
    ASSERT_EQ(before.size(), after.size());
    const auto words = equipTableWords(s);
    for (std::size_t i = 0; i < before.size(); ++i) {
        // Subtracting i % 4 rounds a byte down to the start of its word; for example, byte 4005 is
        // checked as word 4004.
        if (before[i] != after[i] && words.count(i - i % 4) == 0) {
            ADD_FAILURE() << "byte " << i << " outside the equip-skill table changed";
            // Stopping at the first stray byte keeps a broken rebuild from reporting thousands of
            // failures.
            return;
        }
    }
}

class EquipRebuildTest : public BasicPageLogicTest, public ::testing::WithParamInterface<int> {};

// The save held ids 1 to 6. Only rows with a level above 0 are kept, in the order they were
// passed: 4 at 12, then 2 at 7. Id 1 at level 0 and id 3 at level -1 are dropped, and so are 5 and
// 6, which were not passed at all.
TEST_P(EquipRebuildTest, LevelledRowsInListOrderThenTheEmptyTail) {
    const int variant = GetParam();
    fx.useVariant(variant);
    const SaveBuilder builder = SaveBuilder(variant).noise(7).equipSkills(
        {{1, 9, 9}, {2, 9, 9}, {3, 9, 9}, {4, 9, 9}, {5, 9, 9}, {6, 9, 9}});
    const auto before = headerOf(builder);
    auto header = before;
    // Catalogue order 4, 1, 3, 2: the level of 1 was cleared, 3 has level 0.
    const std::vector<EquipSkillCells> rows{{4, 12, 400}, {1, 0, 100}, {3, -1, 30}, {2, 7, 70}};
    const auto result = logic.storeEquipSkills(header, rows);
    EXPECT_EQ(result.stored, 2);
    EXPECT_EQ(result.leftOut, 0);

    const auto s = builder.shifts();
    EXPECT_EQ(wordAt(header, layout::equipSkillCountOffset(s)), 2);
    EXPECT_EQ(wordAt(header, layout::equipSkillIdOffset(s, 1)), 4);
    EXPECT_EQ(wordAt(header, layout::equipSkillLevelOffset(s, 1)), 12);
    EXPECT_EQ(wordAt(header, layout::equipSkillExpOffset(s, 1)), 400);
    EXPECT_EQ(wordAt(header, layout::equipSkillIdOffset(s, 2)), 2);
    EXPECT_EQ(wordAt(header, layout::equipSkillLevelOffset(s, 2)), 7);
    EXPECT_EQ(wordAt(header, layout::equipSkillExpOffset(s, 2)), 70);
    // Every slot after the stored ones is reset to id -1 with level and exp 0, so no stale entry
    // survives.
    for (int n = 3; n <= 99; ++n) {
        EXPECT_EQ(wordAt(header, layout::equipSkillIdOffset(s, n)), -1) << n;
        EXPECT_EQ(wordAt(header, layout::equipSkillLevelOffset(s, n)), 0) << n;
        EXPECT_EQ(wordAt(header, layout::equipSkillExpOffset(s, n)), 0) << n;
    }
    expectOnlyEquipTableChanged(before, header, s);
}

// Parameter 0 is named Halvet; any other value is named Ostrel.
INSTANTIATE_TEST_SUITE_P(Variants, EquipRebuildTest,
                         ::testing::Values(layout::kHalvet, layout::kOstrel),
                         [](const auto& info) { return info.param == 0 ? "Halvet" : "Ostrel"; });

// All 120 rows have a level of at least 1, so the first 99 fill the table and 120 - 99 = 21 are
// reported as left out. Slot 99 therefore holds id 99 with exp 1000 + 99.
TEST_F(BasicPageLogicTest, MoreLevelledRowsThanSlotsFillTheTableAndNothingBeyond) {
    const SaveBuilder builder = SaveBuilder().noise(3);
    const auto before = headerOf(builder);
    auto header = before;
    std::vector<EquipSkillCells> rows;
    for (std::int32_t id = 1; id <= 120; ++id) rows.push_back({id, id, 1000 + id});
    const auto result = logic.storeEquipSkills(header, rows);
    EXPECT_EQ(result.stored, 99);
    EXPECT_EQ(result.leftOut, 21);
    const auto s = builder.shifts();
    EXPECT_EQ(wordAt(header, layout::equipSkillCountOffset(s)), 99);
    EXPECT_EQ(wordAt(header, layout::equipSkillIdOffset(s, 99)), 99);
    EXPECT_EQ(wordAt(header, layout::equipSkillExpOffset(s, 99)), 1099);
    // Where a 100th entry would land: the first words of the next columns.
    expectOnlyEquipTableChanged(before, header, s);
}

// ---- Damaged counts -----------------------------------------------------------------------

TEST_F(BasicPageLogicTest, DamagedSkillCountsReadNoFurtherThanTheTable) {
    // Damaged counts are clamped to the variant's capacity: 100 for Halvet, 200 for Ostrel. A
    // negative count is treated as 0.
    struct Case {
        const char* name;
        int variant;
        std::int32_t count;
        int read;  // entries the page takes
    };
    for (const Case c : {Case{"halvet huge", 0, 5000, 100}, Case{"halvet max", 0, 100, 100},
                         Case{"ostrel huge", 1, INT_MAX, 200}, Case{"ostrel max", 1, 200, 200},
                         Case{"negative", 0, -3, 0}, Case{"most negative", 1, INT_MIN, 0}}) {
        SCOPED_TRACE(c.name);
        fx.useVariant(c.variant);
        // Every slot holds a shown id, so the rows count the entries read.
        SaveBuilder builder(c.variant);
        // Filling 220 slots goes past both capacities. Each slot holds 80, a catalogue id, so any
        // slot read beyond the clamp would add a row.
        for (int n = 1; n <= 220; ++n)
            builder.headerInt(layout::skillIdOffset(builder.shifts(), n), 80);
        builder.headerInt(layout::skillCountOffset(builder.shifts()), c.count);
        const auto before = headerOf(builder);
        auto header = before;

        EXPECT_EQ(static_cast<int>(logic.skillRows(header).size()), c.read);
        EXPECT_EQ(logic.skillCount(header), c.read);
        const auto learned = logic.learnedSkills(header);
        // learnedSkills starts with the count it read and then lists the ids, so it has read + 1
        // elements.
        ASSERT_EQ(learned.size(), static_cast<std::size_t>(c.read + 1));
        EXPECT_EQ(learned[0], c.read);

        // skillCapacity follows the variant loaded last. A negative count reads as 0, which is not
        // full, so addSkill succeeds and the header is only compared when the table is full.
        const bool full = c.read == logic.skillCapacity();
        EXPECT_EQ(logic.addRequest(header).has_value(), !full);
        EXPECT_EQ(logic.addSkill(header, 85, 3), full ? 0 : 1);
        if (full) {
            EXPECT_EQ(header, before);
        }
    }
}

// A count of 100000 is read as 99 slots. Slot 99's entry (id 1, level 5, exp 6) shows on the
// equip1 row.
TEST_F(BasicPageLogicTest, DamagedEquipCountReadsNoFurtherThanSlot99) {
    SaveBuilder builder;
    const auto s = builder.shifts();
    builder.headerInt(layout::equipSkillCountOffset(s), 100000);
    builder.headerInt(layout::equipSkillIdOffset(s, 99), 1);
    builder.headerInt(layout::equipSkillLevelOffset(s, 99), 5);
    builder.headerInt(layout::equipSkillExpOffset(s, 99), 6);
    // A 100th entry would be read from the first words of the next columns.
    builder.headerInt(layout::equipSkillIdOffset(s, 100), 4);
    builder.headerInt(layout::equipSkillLevelOffset(s, 100), 8);
    const auto rows = logic.equipSkillRows(headerOf(builder));
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (EquipSkillRow{"equip4", 4, std::nullopt, std::nullopt}));
    EXPECT_EQ(rows[1], (EquipSkillRow{"equip1", 1, 5, 6}));
}

// The block is cut 2 bytes past entry 3's id, so all three ids can still be read while the level
// words, the equipment table and a fourth entry lie past the end.
TEST_F(BasicPageLogicTest, AShortBlockIsNeitherReadNorWrittenPastItsEnd) {
    // Cut off inside the skill table: entry 3's id is the last whole word.
    auto header = headerOf(SaveBuilder().skills({{80, 1, 1}, {99, 2, 2}, {200, 3, 3}}));
    // Default shifts, matching the default builder.
    header.resize(layout::skillIdOffset({}, 3) + 4 + 2);
    const auto before = header;
    EXPECT_EQ(logic.skillRows(header).size(), 3u);
    EXPECT_EQ(logic.learnedSkills(header), (std::vector<std::int32_t>{3, 80, 99, 200}));
    // A fourth entry's id word would not fit in the block, so nothing is added.
    EXPECT_EQ(logic.addSkill(header, 85, 1), 0);
    // None of the equipment words can be read, so each of the four catalogue records appears with
    // empty values.
    EXPECT_EQ(logic.equipSkillRows(header).size(), 4u);
    // The difficulty word lies inside the cut block and reads 0.
    EXPECT_EQ(logic.difficultyIndex(header), 1);
    logic.storeEquipSkills(header, std::vector<EquipSkillCells>{{1, 5, 5}});
    logic.storeDifficulty(header, 3);
    EXPECT_EQ(wordAt(header, layout::kDifficulty), 2);
    // Writing the original 0 back undoes the difficulty change. The equality that follows
    // therefore shows that the equipment rebuild wrote nothing.
    binary::writeInt32(header, layout::kDifficulty, 0);
    EXPECT_EQ(header, before);  // every word of the table lies past the end
}

// ---- Skill commands ---------------------------------------------------------------------

TEST_F(BasicPageLogicTest, AddedSkillKeepsTheUseCountItsSlotHeld) {
    // Two skills are learned, and slot 3 already holds a use count of 77 before anything is added.
    fx.useVariant(layout::kOstrel);
    SaveBuilder builder(layout::kOstrel);
    builder.skills({{80, 1, 10}, {120, 2, 20}});
    const auto s = builder.shifts();
    builder.headerInt(layout::skillUsesOffset(s, 3), 77);
    auto header = headerOf(builder);

    const auto request = logic.addRequest(header);
    ASSERT_TRUE(request.has_value());
    // An add request starts from value 0 and slot number 1. Its exclusion list has the same shape
    // as learnedSkills: the count followed by the learned ids.
    EXPECT_EQ(request->value, 0);
    EXPECT_EQ(request->number, 1);
    EXPECT_EQ(request->excluded, (std::vector<std::int32_t>{2, 80, 120}));

    // The id and level go into slot 3 and the count rises to 3, while the uses word keeps the 77
    // it already had.
    EXPECT_EQ(logic.addSkill(header, 250, 9), 1);
    EXPECT_EQ(wordAt(header, layout::skillCountOffset(s)), 3);
    EXPECT_EQ(wordAt(header, layout::skillIdOffset(s, 3)), 250);
    EXPECT_EQ(wordAt(header, layout::skillLevelOffset(s, 3)), 9);
    EXPECT_EQ(wordAt(header, layout::skillUsesOffset(s, 3)), 77);
}

// The modify request takes the row's current id, 99, as its value, along with the number it was
// given and the learned list to exclude.
TEST_F(BasicPageLogicTest, ModifyingARowRewritesItsIdAndLevelOnly) {
    auto header = headerOf(SaveBuilder().skills({{80, 1, 10}, {99, 2, 20}}));
    const auto before = header;
    const auto rows = logic.skillRows(header);
    ASSERT_EQ(rows.size(), 2u);
    const auto request = logic.modifyRequest(header, rows[1], 2);
    EXPECT_EQ(request.value, 99);
    EXPECT_EQ(request.number, 2);
    EXPECT_EQ(request.excluded, (std::vector<std::int32_t>{2, 80, 99}));

    logic.modifySkill(header, rows[1], 300, 40);
    // Zero shifts, as the default builder uses.
    const auto s = layout::Shifts{0, 0, 0, 0};
    EXPECT_EQ(wordAt(header, layout::skillIdOffset(s, 2)), 300);
    EXPECT_EQ(wordAt(header, layout::skillLevelOffset(s, 2)), 40);
    EXPECT_EQ(wordAt(header, layout::skillUsesOffset(s, 2)), 20);
    // Putting back the old id and level makes the whole header equal its original, which shows
    // that modifySkill changed only those two words.
    binary::writeInt32(header, layout::skillIdOffset(s, 2), 99);
    binary::writeInt32(header, layout::skillLevelOffset(s, 2), 2);
    EXPECT_EQ(header, before);
}

}  // namespace
