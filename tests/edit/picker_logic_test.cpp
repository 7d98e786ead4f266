// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/picker_logic.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <string>
#include <vector>

#include "catalogue/game_catalogue.h"
#include "support/case_printer.h"
#include "support/temp_data_root.h"

namespace {

using case_printer::PrintTo;

// Skills around every edge of the offered ranges, souls of every category and
// item skills with a duplicated key.
class PickerLogicTest : public ::testing::Test {
  protected:
    // The skill ids sit on both sides of each offered range. The souls cover categories 0 to 7,
    // and the item skills give key (2, 5) twice.
    PickerLogicTest() {
        std::string skills;
        // id, category
        const std::array<std::array<int, 2>, 12> rows{{{79, 0},
                                                       {80, 0},
                                                       {85, 1},
                                                       {99, 2},
                                                       {100, 0},
                                                       {150, 0},
                                                       {200, 0},
                                                       {201, 3},
                                                       {500, 1},
                                                       {999, 0},
                                                       {1000, 0},
                                                       {0, 0}}};
        // Each row becomes "id 10 s<id> 0 t 0 category", so skill 80's text is "s80".
        for (const auto& r : rows)
            skills += std::to_string(r[0]) + " 10 s" + std::to_string(r[0]) + " 0 t 0 " +
                      std::to_string(r[1]) + "\n";
        root.writeList(0, 0, "SkillDataList.dat", skills);
        // id name v2 v3 v4 category v6 text
        root.writeList(0, 0, "SoulDataList.dat",
                       "101 blade 0 0 0 0 0 x\n"
                       "102 sword 0 0 0 1 0 x\n"
                       "103 palm 0 0 0 3 0 x\n"
                       "104 shoes 0 0 0 6 0 x\n"
                       "105 ring 0 0 0 7 0 x\n"
                       "106 sword2 0 0 0 1 0 x\n");
        // type id text unit
        root.writeList(0, 0, "ItemSkillDataList.txt",
                       "0 1 strength u\n"
                       "2 5 older u\n"
                       "2 7 levels u\n"
                       "5 1 ratio u\n"
                       "2 5 newer u\n");
        catalogue.setDataRoot(root.path());
        catalogue.load(0, 0);
    }

    // Reduces entries to their values, so a whole list compares in one expectation.
    static std::vector<std::int32_t> values(const picker::Entries& e) {
        std::vector<std::int32_t> out;
        for (const auto& entry : e.entries) out.push_back(entry.value);
        return out;
    }

    TempDataRoot root;
    GameCatalogue catalogue;
};

TEST_F(PickerLogicTest, SkillsOnlyFromTheOfferedIdRanges) {
    const PickerLogic logic(catalogue, picker::kModeSkill, 0);
    const auto all = logic.entries(picker::kAllCategories);
    // Offered skills stay in file order.
    EXPECT_EQ(values(all), (std::vector<std::int32_t>{80, 85, 99, 201, 500, 999}));
    EXPECT_EQ(all.entries[0].text, "s80");
    // The current value 0 is not among the entries, so nothing is preselected.
    EXPECT_EQ(all.selected, -1);
    // Category 1 keeps only the rows with category 1 that are also in an offered range.
    EXPECT_EQ(values(logic.entries(1)), (std::vector<std::int32_t>{85, 500}));
}

TEST_F(PickerLogicTest, LearnedSkillsLeftOutButTheOneBeingChanged) {
    // 85 is learned but is the skill being changed, so it stays and is preselected at index 1; 500
    // and 201 are dropped.
    const std::vector<std::int32_t> learned{3, 85, 500, 201};
    const PickerLogic logic(catalogue, picker::kModeSkill, 85, learned);
    const auto all = logic.entries(picker::kAllCategories);
    EXPECT_EQ(values(all), (std::vector<std::int32_t>{80, 85, 99, 999}));
    EXPECT_EQ(all.selected, 1);
}

TEST_F(PickerLogicTest, DamagedLearnedCountNeverReadsPastTheList) {
    // The list handed over is the first two words; the words after it must not count.
    const std::array<std::int32_t, 4> block{1000, 85, 500, 201};
    const PickerLogic logic(catalogue, picker::kModeSkill, 0,
                            std::span<const std::int32_t>(block).first(2));
    EXPECT_EQ(values(logic.entries(picker::kAllCategories)),
              (std::vector<std::int32_t>{80, 99, 201, 500, 999}));

    // With -4 as the first word nothing counts as learned, so all six offered skills stay, 85 and
    // 500 included.
    const std::array<std::int32_t, 3> negative{-4, 85, 500};
    const PickerLogic none(catalogue, picker::kModeSkill, 0, negative);
    EXPECT_EQ(values(none.entries(picker::kAllCategories)).size(), 6u);
}

TEST_F(PickerLogicTest, AttributeCategoryListsOnlyItsType) {
    const PickerLogic logic(catalogue, picker::kModeAttribute, 0);
    const auto categories = logic.categories();
    // Index 3 is type 2, with this text.
    ASSERT_EQ(categories.size(), 7u);
    EXPECT_EQ(categories[3], (picker::Category{"技能级数", 2}));
    const auto levels = logic.entries(categories[3].code);
    // Each value is type × 65536 + id: (2, 5) gives 131077 and (2, 7) gives 131079. The duplicate
    // key appears twice, in file order.
    EXPECT_EQ(values(levels), (std::vector<std::int32_t>{131077, 131079, 131077}));
    EXPECT_EQ(levels.entries[0].text, "older");
}

TEST_F(PickerLogicTest, LastEntryWithTheCurrentValueIsPreselected) {
    // Under all, key (2, 5) is at index 1 and index 4; the later one, "newer", is selected.
    const PickerLogic logic(catalogue, picker::kModeAttribute, 2 * 65536 + 5);
    const auto all = logic.entries(picker::kAllCategories);
    ASSERT_EQ(all.entries.size(), 5u);
    EXPECT_EQ(all.selected, 4);
    EXPECT_EQ(all.entries[4].text, "newer");
}

TEST_F(PickerLogicTest, CategoryChangeSelectsTheCurrentValueOnlyWhereItIs) {
    const PickerLogic logic(catalogue, picker::kModeSoul, 102);
    // Category 1 holds 102 and 106, and the current value 102 is first.
    const auto swords = logic.entries(1);
    EXPECT_EQ(values(swords), (std::vector<std::int32_t>{102, 106}));
    EXPECT_EQ(swords.selected, 0);
    const auto blades = logic.entries(0);
    EXPECT_EQ(values(blades), (std::vector<std::int32_t>{101}));
    // 102 is not in category 0, so nothing is selected there.
    EXPECT_EQ(blades.selected, -1);
    // Under all, 102 is second after 101.
    EXPECT_EQ(logic.entries(picker::kAllCategories).selected, 1);
}

TEST_F(PickerLogicTest, SoulsOfShoesAndAccessoriesOnlyUnderAll) {
    const PickerLogic logic(catalogue, picker::kModeSoul, 0);
    std::vector<int> codes;
    for (const auto& c : logic.categories()) codes.push_back(c.code);
    // -1 stands for all. Codes 4 and 5 appear though no soul has them, while souls of categories 6
    // and 7 have no category of their own.
    EXPECT_EQ(codes, (std::vector<int>{-1, 0, 1, 3, 4, 5}));
    EXPECT_EQ(values(logic.entries(picker::kAllCategories)),
              (std::vector<std::int32_t>{101, 102, 103, 104, 105, 106}));
}

TEST_F(PickerLogicTest, CategoryTextsFollowTheScript) {
    // After load(0, 1) the category texts switch script; the codes stay as in script 0.
    catalogue.load(0, 1);
    const auto souls = PickerLogic(catalogue, picker::kModeSoul, 0).categories();
    EXPECT_EQ(souls[0].text, "全部");
    EXPECT_EQ(souls[2], (picker::Category{"劍", 1}));
    EXPECT_EQ(souls[4], (picker::Category{"頭盔", 4}));
    const auto skills = PickerLogic(catalogue, picker::kModeSkill, 0).categories();
    EXPECT_EQ(skills[1].text, "攻擊");
}

TEST_F(PickerLogicTest, OtherModesOfferOnlyAllAndNoEntries) {
    // For mode 4 only the all category is given, and no entries.
    const PickerLogic logic(catalogue, 4, 0);
    EXPECT_EQ(logic.categories().size(), 1u);
    EXPECT_TRUE(logic.entries(picker::kAllCategories).entries.empty());
}

TEST(PickerLogicEmpty, EmptyCatalogueGivesNoEntries) {
    // No list is written under this root, so every list loads empty.
    TempDataRoot root;
    GameCatalogue catalogue;
    catalogue.setDataRoot(root.path());
    catalogue.load(0, 0);
    for (int mode : {picker::kModeSoul, picker::kModeSkill, picker::kModeAttribute}) {
        const auto e = PickerLogic(catalogue, mode, 0).entries(picker::kAllCategories);
        EXPECT_TRUE(e.entries.empty()) << "mode " << mode;
        EXPECT_EQ(e.selected, -1) << "mode " << mode;
    }
}

TEST_F(PickerLogicTest, FilterAndCategoryNarrowTogether) {
    const PickerLogic logic(catalogue, picker::kModeSoul, 102);
    // In each row, the filter narrows the chosen category. An empty filter keeps the current
    // value's position; a non-empty one selects the first match, as the "d" row shows, where 102
    // is second.
    const struct {
        const char* name;
        int category;
        const char* filter;
        std::vector<std::int32_t> values;
        int selected;
    } rows[] = {
        {"empty_filter_keeps_the_preselection", 1, "", {102, 106}, 0},
        {"name_within_the_category", 1, "SWORD", {102, 106}, 0},
        {"name_outside_the_category", 0, "sword", {}, -1},
        {"first_match_not_the_current_value", picker::kAllCategories, "d", {101, 102, 106}, 0},
        // Ids are not on the list, so they find nothing.
        {"id_within_the_category", 1, "106", {}, -1},
        {"id_prefix_under_all", picker::kAllCategories, "10", {}, -1},
    };
    // SCOPED_TRACE adds the row's name to any failure inside the loop.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const picker::Entries shown = logic.entries(row.category, row.filter);
        EXPECT_EQ(values(shown), row.values);
        EXPECT_EQ(shown.selected, row.selected);
    }
}

TEST(PickerFilterScript, SimplifiedTypingFindsTraditionalNames) {
    TempDataRoot root;
    GameCatalogue catalogue;
    // 剑气 and 劍魂 in the GB set's code page; 劍氣 and 劍魂 in the Big5 set's.
    root.writeList(0, 0, "SoulDataList.dat",
                   "301 \xbd\xa3\xc6\xf8 0 0 0 1 0 x\n302 \x84\xa6\xbb\xea 0 0 0 1 0 x\n");
    root.writeList(0, 1, "SoulDataList.dat",
                   "301 \xbc\x43\xae\xf0 0 0 0 1 0 x\n302 \xbc\x43\xbb\xee 0 0 0 1 0 x\n");
    // The same logic object is used after each load below, so entries follow whichever script the
    // catalogue holds at call time.
    catalogue.setDataRoot(root.path());
    catalogue.load(0, 0);
    const PickerLogic logic(catalogue, picker::kModeSoul, 0);
    // Simplified names: the filter is taken as typed, in either script.
    EXPECT_EQ(logic.entries(picker::kAllCategories, "剑").entries,
              (std::vector<picker::Entry>{{"剑气", 301}}));
    EXPECT_EQ(logic.entries(picker::kAllCategories, "劍").entries,
              (std::vector<picker::Entry>{{"劍魂", 302}}));
    // Traditional names: a simplified filter finds them through its traditional form.
    catalogue.load(0, 1);
    EXPECT_EQ(logic.entries(picker::kAllCategories, "剑").entries,
              (std::vector<picker::Entry>{{"劍氣", 301}, {"劍魂", 302}}));
    EXPECT_EQ(logic.entries(picker::kAllCategories, "气").entries,
              (std::vector<picker::Entry>{{"劍氣", 301}}));
}

struct FilterCase {
    const char* name;
    const char* filter;
    const char* alsoAs;
    std::vector<std::int32_t> values;
    int selected;
};

class PickerFilter : public ::testing::TestWithParam<FilterCase> {};

// Names in both scripts, one with digits, and the current value at index 1.
TEST_P(PickerFilter, KeepsTheMatchingEntriesInOrder) {
    // The second member, 1, is the selected index: sword, 102.
    const picker::Entries all{{{"Blade", 101},
                               {"sword", 102},
                               {"palm", 103},
                               {"剑气", 210},
                               {"劍法", 220},
                               {"1st strike", 1102}},
                              1};
    // alsoAs is a second form of the filter, and an entry matching either form is kept.
    const picker::Entries shown = picker::filterEntries(all, GetParam().filter, GetParam().alsoAs);
    std::vector<std::int32_t> kept;
    for (const auto& entry : shown.entries) kept.push_back(entry.value);
    EXPECT_EQ(kept, GetParam().values);
    // The kept entries stay in order. A non-empty filter selects the first kept entry, or -1 when
    // none is kept; blank-only filters act like empty ones.
    EXPECT_EQ(shown.selected, GetParam().selected);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, PickerFilter,
    ::testing::Values(FilterCase{"Empty", "", "", {101, 102, 103, 210, 220, 1102}, 1},
                      FilterCase{"BlanksOnly", "  ", "  ", {101, 102, 103, 210, 220, 1102}, 1},
                      FilterCase{"NameInEitherCase", "bLA", "", {101}, 0},
                      FilterCase{"NamePartAnywhere", "s", "", {102, 1102}, 0},
                      FilterCase{"ChineseName", "剑", "", {210}, 0},
                      FilterCase{"ConvertedFormToo", "剑", "劍", {210, 220}, 0},
                      FilterCase{"IdsAreNotShownSoNotMatched", "10", "", {}, -1},
                      FilterCase{"DigitsOfANameMatch", "1", "", {1102}, 0},
                      FilterCase{"NameWithBlanksAround", " 1st ", "", {1102}, 0},
                      FilterCase{"DigitsAndLettersAreAName", "1st", "", {1102}, 0},
                      FilterCase{"NoMatch", "zzz", "zzz", {}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

struct NumberCase {
    const char* name;
    const char* text;
    std::int32_t number;
};

class PickerNumber : public ::testing::TestWithParam<NumberCase> {};

// Leading blanks are skipped and an optional sign with digits is read. Text after the digits is
// ignored, and with no digits the result is 0.
TEST_P(PickerNumber, ReadsTheLeadingNumber) {
    EXPECT_EQ(picker::parseNumber(GetParam().text), GetParam().number);
}

// Values past the 32-bit range are clamped: 2147483648 gives INT_MAX, and a far smaller value
// gives INT_MIN.
INSTANTIATE_TEST_SUITE_P(
    Texts, PickerNumber,
    ::testing::Values(NumberCase{"Plain", "30", 30}, NumberCase{"Negative", "-5", -5},
                      NumberCase{"LetterFirst", "x12", 0}, NumberCase{"Empty", "", 0},
                      NumberCase{"SignOnly", "-", 0}, NumberCase{"TrailingText", "+7abc", 7},
                      NumberCase{"LeadingBlanks", "  42", 42},
                      NumberCase{"Max", "2147483647", INT_MAX},
                      NumberCase{"AboveMax", "2147483648", INT_MAX},
                      NumberCase{"Min", "-2147483648", INT_MIN},
                      NumberCase{"FarBelowMin", "-99999999999999999999", INT_MIN}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
