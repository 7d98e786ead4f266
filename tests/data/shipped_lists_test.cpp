// SPDX-License-Identifier: GPL-3.0-or-later
// The data lists the build ships beside the programs: all four file sets decode, hold
// enough of every kind for the pickers and lists, and the BIG5- sets are the GB- sets
// in traditional characters.
#include <gtest/gtest.h>
#include <opencc/opencc.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/catalogue_kind.h"
#include "catalogue/catalogue_limits.h"
#include "catalogue/data_list_reader.h"
#include "catalogue/game_catalogue.h"
#include "catalogue/list_files.h"
#include "catalogue/program_folder.h"

namespace {

// The variant and script passed to GameCatalogue::load, with a label used as the test name.
struct ListSet {
    const char* label;
    int variant;
    int script;
};

// Lets gtest show the label instead of raw bytes for a failing parameter.
void PrintTo(const ListSet& set, std::ostream* out) { *out << set.label; }

// All four combinations of variant 0 or 1 with script 0 (GB) or 1 (BIG5).
constexpr ListSet kListSets[] = {
    {"HalvetGB", 0, 0},
    {"HalvetBig5", 0, 1},
    {"OstrelGB", 1, 0},
    {"OstrelBig5", 1, 1},
};

// U+FFFD in UTF-8, the text the list decoder puts in place of bytes it could not decode.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// A text of a record decoded without loss; names also must survive the list format.
testing::AssertionResult decoded(std::string_view text) {
    // Any replacement character means the text lost bytes while it was decoded.
    if (text.find(kReplacement) != std::string_view::npos) {
        return testing::AssertionFailure() << "U+FFFD in \"" << text << "\"";
    }
    return testing::AssertionSuccess();
}

// A name must not be empty and must hold no blank, tab, line end or slash, since in a list line
// those split or end the field. Then it must also have decoded without loss.
testing::AssertionResult cleanName(std::string_view name) {
    if (name.empty()) return testing::AssertionFailure() << "empty name";
    if (name.find_first_of(" \t\n\r/") != std::string_view::npos) {
        return testing::AssertionFailure() << "blank, slash or line end in \"" << name << "\"";
    }
    return decoded(name);
}

class ShippedLists : public testing::TestWithParam<ListSet> {
  protected:
    // Each test gets its own catalogue, loaded from the lists beside the programs for the
    // parameter's variant and script.
    ShippedLists() {
        catalogue_.setDataRoot(programFolder());
        catalogue_.load(GetParam().variant, GetParam().script);
    }

    GameCatalogue catalogue_;
};

// rowOf for each id must lead back to the row being read. A repeated id would point at only one of
// its rows, so the other would fail. The category set must match exactly, so a missing or extra
// category fails.
TEST_P(ShippedLists, SoulsCoverEveryCategory) {
    const int count = catalogue_.count(kKindSoul);
    EXPECT_GE(count, 40);
    std::set<int> categories;
    for (int row = 0; row < count; ++row) {
        const SoulData& soul = catalogue_.soul(row);
        SCOPED_TRACE("soul " + std::to_string(soul.id));
        EXPECT_TRUE(cleanName(soul.name));
        EXPECT_TRUE(decoded(soul.text));
        EXPECT_EQ(catalogue_.rowOf(kKindSoul, soul.id), row) << "id given twice";
        categories.insert(soul.category);
    }
    EXPECT_EQ(categories, (std::set<int>{0, 1, 3, 4, 5, 6, 7}));
}

// Item ids must lie in 0..999, and the four text fields must decode.
TEST_P(ShippedLists, ItemsCoverEveryCategoryBelowId1000) {
    const int count = catalogue_.count(kKindItem);
    EXPECT_GE(count, 150);
    std::set<int> categories;
    // Indexed by item category. Only categories 0 and 12 are counted here and checked below.
    int stackable[13] = {};
    for (int row = 0; row < count; ++row) {
        const ItemData& item = catalogue_.item(row);
        SCOPED_TRACE("item " + std::to_string(item.id));
        EXPECT_TRUE(cleanName(item.name));
        for (const std::string* text : {&item.text2, &item.text4, &item.text6, &item.text12}) {
            EXPECT_TRUE(decoded(*text));
        }
        EXPECT_GE(item.id, 0);
        EXPECT_LT(item.id, 1000);
        EXPECT_EQ(catalogue_.rowOf(kKindItem, item.id), row) << "id given twice";
        categories.insert(item.category);
        if (isStackableCategory(item.category)) ++stackable[item.category];
    }
    EXPECT_EQ(categories, (std::set<int>{0, 1, 3, 4, 5, 9, 10, 11, 12, 13}));
    // The consumable list is made of these two; a handful would not show it at work.
    EXPECT_GE(stackable[0], 20);
    EXPECT_GE(stackable[12], 20);
}

// Skill ids must fall in 80..99 or 201..999, and all four categories must appear.
TEST_P(ShippedLists, SkillsLieInTheOfferedIdRanges) {
    const int count = catalogue_.count(kKindSkill);
    EXPECT_GE(count, 60);
    std::set<int> categories;
    for (int row = 0; row < count; ++row) {
        const SkillData& skill = catalogue_.skill(row);
        SCOPED_TRACE("skill " + std::to_string(skill.id));
        EXPECT_TRUE(cleanName(skill.name));
        EXPECT_TRUE(decoded(skill.text4));
        EXPECT_TRUE((skill.id >= 80 && skill.id <= 99) || (skill.id >= 201 && skill.id <= 999));
        EXPECT_EQ(catalogue_.rowOf(kKindSkill, skill.id), row) << "id given twice";
        categories.insert(skill.category);
    }
    EXPECT_EQ(categories, (std::set<int>{0, 1, 2, 3}));
}

// Equipment skills must number at least 25, be cleanly named and hold unique ids.
TEST_P(ShippedLists, EquipmentSkillsAreNamed) {
    const int count = catalogue_.count(kKindEquipSkill);
    EXPECT_GE(count, 25);
    for (int row = 0; row < count; ++row) {
        const SkillData& skill = catalogue_.equipSkill(row);
        SCOPED_TRACE("equipment skill " + std::to_string(skill.id));
        EXPECT_TRUE(cleanName(skill.name));
        EXPECT_EQ(catalogue_.rowOf(kKindEquipSkill, skill.id), row) << "id given twice";
    }
}

TEST_P(ShippedLists, ItemSkillsOfEveryTypeReadBeforeANumber) {
    const int count = catalogue_.count(kKindItemSkill);
    int perType[6] = {};
    for (int row = 0; row < count; ++row) {
        const ItemSkillData& skill = catalogue_.itemSkill(row);
        SCOPED_TRACE("item skill " + std::to_string(skill.type) + "," + std::to_string(skill.id));
        // ASSERT rather than EXPECT, so an out-of-range type stops the test before it indexes
        // perType.
        ASSERT_GE(skill.type, 0);
        ASSERT_LE(skill.type, 5);
        EXPECT_TRUE(cleanName(skill.text));
        // A slot shows the text followed by its value: "力量+12".
        EXPECT_TRUE(skill.text.ends_with('+') || skill.text.ends_with('-')) << skill.text;
        // Each item-skill type is looked up as its own kind, offset from kKindItemSkill, so a
        // repeated type and id pair fails here.
        EXPECT_EQ(catalogue_.rowOf(kKindItemSkill + skill.type, skill.id), row)
            << "type and id given twice, or an id outside the map";
        ++perType[skill.type];
    }
    // Every one of the six types needs at least 15 entries.
    for (int type = 0; type < 6; ++type) EXPECT_GE(perType[type], 15) << "type " << type;
}

// The catalogue keeps one record per id (type and id for item skills), so a
// repeated one collapses into a single row: every record line must be a row of
// its own.
TEST_P(ShippedLists, EveryRecordLineIsAnEntryOfItsOwn) {
    // Each shipped list file paired with the catalogue kind it fills.
    const std::pair<const char*, int> lists[] = {{list_files::kSoulList, kKindSoul},
                                                 {list_files::kItemList, kKindItem},
                                                 {list_files::kSkillList, kKindSkill},
                                                 {list_files::kEquipSkillList, kKindEquipSkill},
                                                 {list_files::kItemSkillList, kKindItemSkill}};
    // One row past the larger capacity: if a file holds more records than the catalogue keeps, the
    // reader returns more lines than count() and the check below fails.
    std::vector<DataRow> rows(static_cast<std::size_t>(
        std::max(catalogue_limits::kTableCapacity, catalogue_limits::kSoulCapacity) + 1));
    for (const auto& [name, kind] : lists) {
        const std::string path =
            list_files::listPath(programFolder(), GetParam().variant, GetParam().script, name);
        // Counts the record lines of the file itself. A catalogue count below this means ids
        // collapsed into one row.
        const int lines = DataListReader::readDataList(path, catalogue_limits::kListColumns, rows);
        EXPECT_GT(lines, 0) << path;
        EXPECT_EQ(catalogue_.count(kind), lines) << path << ": an id given twice";
    }
}

INSTANTIATE_TEST_SUITE_P(AllSets, ShippedLists, testing::ValuesIn(kListSets),
                         [](const auto& info) { return std::string(info.param.label); });

// Converts simplified to traditional text as the generator does.
class Traditional {
  public:
    // Opens OpenCC's s2tw configuration. On failure opencc_open gives (opencc_t)−1, which ready()
    // tests.
    Traditional() : handle_(opencc_open("/usr/share/opencc/s2tw.json")) {}
    ~Traditional() {
        // Only a handle that actually opened is closed.
        if (ready()) opencc_close(handle_);
    }
    // Copying is deleted, so exactly one object owns and closes the handle.
    Traditional(const Traditional&) = delete;
    Traditional& operator=(const Traditional&) = delete;

    bool ready() const { return handle_ != reinterpret_cast<opencc_t>(-1); }
    std::string operator()(const std::string& text) const {
        // The converted text is copied into a std::string and then released with
        // opencc_convert_utf8_free.
        char* converted = opencc_convert_utf8(handle_, text.data(), text.size());
        // A failed conversion yields a marker text that will not equal any name, so the comparison
        // fails.
        if (converted == nullptr) return "(conversion failed)";
        std::string result = converted;
        opencc_convert_utf8_free(converted);
        return result;
    }

  private:
    opencc_t handle_;
};

class ScriptPair : public testing::TestWithParam<int> {
  protected:
    // The same variant is loaded twice, once for script 0 (GB) and once for script 1 (BIG5), for
    // row-by-row comparison.
    ScriptPair() {
        gb_.setDataRoot(programFolder());
        big5_.setDataRoot(programFolder());
        gb_.load(GetParam(), 0);
        big5_.load(GetParam(), 1);
    }

    // Row by row the two sets hold the same ids, the BIG5 name being the GB name in
    // traditional characters; some names must actually change.
    void expectTraditionalTwin(int kind, const std::function<int(const GameCatalogue&, int)>& id,
                               const std::function<std::string(const GameCatalogue&, int)>& name) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        // Asserting ready first makes a missing configuration fail plainly, instead of comparing
        // every name with the failure marker.
        ASSERT_TRUE(toTraditional_.ready());
        ASSERT_GT(gb_.count(kind), 0);
        ASSERT_EQ(big5_.count(kind), gb_.count(kind));
        int changed = 0;
        for (int row = 0; row < gb_.count(kind); ++row) {
            ASSERT_EQ(id(big5_, row), id(gb_, row)) << "row " << row;
            const std::string simplified = name(gb_, row);
            const std::string traditional = name(big5_, row);
            EXPECT_EQ(traditional, toTraditional_(simplified)) << "row " << row;
            if (traditional != simplified) ++changed;
        }
        // At least one changed name shows the BIG5 set is not just a copy of the GB set.
        EXPECT_GT(changed, 0);
    }

    GameCatalogue gb_;
    GameCatalogue big5_;
    Traditional toTraditional_;
};

TEST_P(ScriptPair, Big5SetIsTheGbSetInTraditionalCharacters) {
    expectTraditionalTwin(
        kKindSoul, [](const GameCatalogue& c, int row) { return c.soul(row).id; },
        [](const GameCatalogue& c, int row) { return c.soul(row).name; });
    expectTraditionalTwin(
        kKindItem, [](const GameCatalogue& c, int row) { return c.item(row).id; },
        [](const GameCatalogue& c, int row) { return c.item(row).name; });
    expectTraditionalTwin(
        kKindSkill, [](const GameCatalogue& c, int row) { return c.skill(row).id; },
        [](const GameCatalogue& c, int row) { return c.skill(row).name; });
    expectTraditionalTwin(
        kKindEquipSkill, [](const GameCatalogue& c, int row) { return c.equipSkill(row).id; },
        [](const GameCatalogue& c, int row) { return c.equipSkill(row).name; });
    expectTraditionalTwin(
        kKindItemSkill,
        [](const GameCatalogue& c, int row) {
            // Item skills have no single id, so attributeKey combines type and id into one value
            // to compare.
            return attributeKey(c.itemSkill(row).type, c.itemSkill(row).id);
        },
        [](const GameCatalogue& c, int row) { return c.itemSkill(row).text; });
}

// Parameter 0 is the Halvet variant and 1 the Ostrel one.
INSTANTIATE_TEST_SUITE_P(BothVariants, ScriptPair, testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "Ostrel" : "Halvet"; });

// In the GB script, Ostrel must offer strictly more skills, items and souls than Halvet.
TEST(ShippedVariants, OstrelOffersMoreThanHalvet) {
    GameCatalogue halvet, ostrel;
    halvet.setDataRoot(programFolder());
    ostrel.setDataRoot(programFolder());
    halvet.load(0, 0);
    ostrel.load(1, 0);
    // An Ostrel save holds up to 200 learned skills, a Halvet save 100.
    EXPECT_GT(ostrel.count(kKindSkill), halvet.count(kKindSkill));
    EXPECT_GT(ostrel.count(kKindItem), halvet.count(kKindItem));
    EXPECT_GT(ostrel.count(kKindSoul), halvet.count(kKindSoul));
}

}  // namespace
