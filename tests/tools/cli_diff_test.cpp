// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "support/case_printer.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli_fixture.h"

namespace {

using case_printer::PrintTo;
using ::testing::ElementsAreArray;
using Json = nlohmann::ordered_json;

// The top-level arrays of the JSON diff; the tests check each one so that a change cannot show up
// in an unexpected part.
constexpr const char* kParts[] = {"basic", "difficulty", "skills",      "equipSkills", "items",
                                  "goods", "souls",      "tableCounts", "bytes"};

class CliDiff : public CliFixture {
  protected:
    // diff A B as text and as JSON.
    std::pair<CliRun, CliRun> diff(const SaveBuilder& a, const SaveBuilder& b) {
        // Both files are written once and diffed twice, as text and with --json, so both outputs
        // describe the same pair.
        const std::string pathA = saveFile("a.sav", a.build());
        const std::string pathB = saveFile("b.sav", b.build());
        return {run({"diff", pathA, pathB}), run({"diff", pathA, pathB, "--json"})};
    }
};

TEST_F(CliDiff, ASaveWithItselfIsEmpty) {
    // A save diffed against itself must print nothing, exit kOk, name its variant and leave every
    // part an empty array, for both variants.
    for (int variant : {layout::kHalvet, layout::kOstrel}) {
        SCOPED_TRACE(variant);
        const SaveBuilder save = knownSave(variant).probe(variant != 0 ? 150 : 3).noise(7);
        const auto [text, json] = diff(save, save);
        EXPECT_EQ(text.code, cli_exit::kOk) << text.err;
        EXPECT_EQ(text.out, "");
        ASSERT_EQ(json.code, cli_exit::kOk) << json.err;
        const Json doc = Json::parse(json.out);
        EXPECT_EQ(doc["variant"], variant != 0 ? "ostrel" : "halvet");
        for (const char* part : kParts) EXPECT_EQ(doc[part], Json::array()) << part;
    }
}

using Tweak = std::function<void(SaveBuilder&)>;

// `a` may be empty, in which case A is the plain known save; `b` is always called. Parts missing
// from `entries` must have zero entries.
struct ChangeCase {
    const char* name;
    Tweak a;  // applied to the known save to make A, then B
    Tweak b;
    std::vector<std::string> lines;
    std::map<std::string, std::size_t> entries;  // per part of the JSON; the others are empty
};

class CliDiffChange : public CliDiff, public ::testing::WithParamInterface<ChangeCase> {};

// Each change is reported once, in its own part, and nowhere else: not again as bytes.
TEST_P(CliDiffChange, ShowsOnceInTextAndJson) {
    const ChangeCase& c = GetParam();
    SaveBuilder a = knownSave();
    SaveBuilder b = knownSave();
    // An empty std::function would throw if called, hence the check; `b` is always set in the
    // cases.
    if (c.a) c.a(a);
    c.b(b);
    const auto [text, json] = diff(a, b);
    EXPECT_EQ(text.code, cli_exit::kDiffers) << text.err;
    EXPECT_THAT(linesOf(text.out), ElementsAreArray(c.lines));
    ASSERT_EQ(json.code, cli_exit::kDiffers) << json.err;
    const Json doc = Json::parse(json.out);
    for (const char* part : kParts) {
        const auto want = c.entries.find(part);
        // A zero count for every part not named is what shows a change is not reported a second
        // time, for instance as raw bytes.
        EXPECT_EQ(doc[part].size(), want == c.entries.end() ? 0 : want->second)
            << part << ": " << doc[part].dump();
    }
}

// A second sword, id 8, beside the known save's.
CItem sword(std::int32_t soul, std::vector<AttributeSlot> slots) {
    // Id 8 with kind 40. slotCount follows the number of slots passed, and only that many
    // attrSlots are filled, so the list must fit attrSlots.
    CItem item = CItem::fresh(8, 40);
    item.soulId = soul;
    item.slotCount = static_cast<std::int32_t>(slots.size());
    for (std::size_t k = 0; k < slots.size(); ++k) item.attrSlots[k] = slots[k];
    return item;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliDiffChange,
    ::testing::Values(
        ChangeCase{"BasicValue",
                   {},
                   [](SaveBuilder& b) { b.headerInt(layout::kMoney, 500000).companion(2, 9); },
                   {"money: 5000 -> 500000", "companion2: 0 -> 9"},
                   {{"basic", 2}}},
        ChangeCase{"Difficulty",
                   {},
                   [](SaveBuilder& b) { b.headerInt(layout::kDifficulty, 7); },
                   {"difficulty: hard (1) -> ? (7)"},
                   {{"difficulty", 1}}},
        ChangeCase{"SkillLevelAndUses",
                   {},
                   [](SaveBuilder& b) {
                       // Each skill is {id, level, uses}. The known save has 80 at 3/10, 150 at
                       // 1/1 and 81 at 2/5, so only 80 differs here.
                       b.skills({{80, 4, 11}, {150, 1, 1}, {81, 2, 5}});
                   },
                   {"skill 80 Fist: level 3 -> 4, uses 10 -> 11"},
                   {{"skills", 1}}},
        ChangeCase{"SkillRemoved",
                   {},
                   [](SaveBuilder& b) {
                       b.skills({{80, 3, 10}, {150, 1, 1}});
                   },
                   {"skill 81 Blade: removed (level 2, uses 5)"},
                   {{"skills", 1}}},
        ChangeCase{"SkillAdded",
                   [](SaveBuilder& a) {
                       // A drops skill 81 and B keeps the known one, so the diff reads it as
                       // added.
                       a.skills({{80, 3, 10}, {150, 1, 1}});
                   },
                   [](SaveBuilder&) {},
                   {"skill 81 Blade: added (level 2, uses 5)"},
                   {{"skills", 1}}},
        // The page does not show the game's own skills: their words are bytes.
        ChangeCase{"HiddenSkillIsBytes",
                   {},
                   [](SaveBuilder& b) {
                       // Only the level of skill 150 changes, and the expected output shows it as
                       // a single header byte, 01 to 02, not as a skill entry.
                       b.skills({{80, 3, 10}, {150, 2, 1}, {81, 2, 5}});
                   },
                   {"header +54596 (1 byte): 01 -> 02"},
                   {{"bytes", 1}}},
        ChangeCase{"EquipSkillChanged",
                   {},
                   [](SaveBuilder& b) {
                       b.equipSkills({{1, 6, 700}});
                   },
                   {"equip skill 1 Smithing: level 5 -> 6, exp 650 -> 700"},
                   {{"equipSkills", 1}}},
        ChangeCase{"EquipSkillAddedAndRemoved",
                   {},
                   [](SaveBuilder& b) {
                       // Each equip skill is {id, level, exp}. Replacing skill 1 with skill 2
                       // yields two entries: one removed, one added.
                       b.equipSkills({{2, 1, 0}});
                   },
                   {"equip skill 1 Smithing: removed (level 5, exp 650)",
                    "equip skill 2 Herbalism: added (level 1, exp 0)"},
                   {{"equipSkills", 2}}},
        ChangeCase{"ItemSoulAndAttributes",
                   [](SaveBuilder& a) {
                       // Both sides add item 8 with a reference, so only its fields differ.
                       // Attributes print the first three fields of each slot, for example
                       // {0,1,7,0,0} as 0:1:7.
                       a.item(sword(101, {{0, 1, 7, 0, 0}})).itemRef({40, 8});
                   },
                   [](SaveBuilder& b) {
                       b.item(sword(-1, {{0, 1, 8, 0, 0}, {0, 2, 1, 0, 0}})).itemRef({40, 8});
                   },
                   {"item 8 Sword: slotCount 1 -> 2, soulId 101 -> -1, attributes [0:1:7] -> "
                    "[0:1:8, 0:2:1]"},
                   {{"items", 1}}},
        ChangeCase{"ItemAdded",
                   {},
                   [](SaveBuilder& b) {
                       // One new unit and bag slot raise tables 1 and 3 from 5 to 6 records,
                       // reported under tableCounts beside the item entry.
                       b.unit(9, 41).bagSlot(3, {41, 9, 1});
                   },
                   {"item 9 Robe: added (kind 41, slotCount 0, soulId -1, attributes [])",
                    "table1: 5 -> 6 records", "table3: 5 -> 6 records"},
                   {{"items", 1}, {"tableCounts", 2}}},
        ChangeCase{"GoodsQuantity",
                   {},
                   [](SaveBuilder& b) {
                       // The goods change appears once under goods, as 3 -> 4, while the extra
                       // unit shows only in the table counts, not as an item.
                       b.unit(9, 1).bagSlot(0, {1, -1, 4});
                   },
                   {"goods 1 Potion: 3 -> 4", "table1: 5 -> 6 records", "table3: 5 -> 6 records"},
                   {{"goods", 1}, {"tableCounts", 2}}},
        ChangeCase{"SoulRow",
                   [](SaveBuilder& a) {
                       // A and B each get a second soul row with a different id and count. They
                       // are compared by row position, so this is one change to row 2 rather than
                       // a removal plus an addition.
                       a.soul({101, 5});
                   },
                   [](SaveBuilder& b) {
                       b.soul({102, 6});
                   },
                   {"soul row 2: id 101 -> 102, name BladeSoul -> SwordSoul, count 5 -> 6"},
                   {{"souls", 1}}},
        ChangeCase{
            "SoulAdded",
            {},
            [](SaveBuilder& b) {
                b.soul({102, 3});
            },
            {"soul row 2: added (id 102, name SwordSoul, count 3)", "table4: 2 -> 3 records"},
            {{"souls", 1}, {"tableCounts", 1}}},
        ChangeCase{"CarriedTableCount",
                   {},
                   [](SaveBuilder& b) { b.table2(1, 9); },
                   {"table2: 1 -> 2 records"},
                   {{"tableCounts", 1}}},
        ChangeCase{"UndescribedHeaderBytes",
                   {},
                   [](SaveBuilder& b) { b.headerInt(100, 0x0107).headerInt(40044, -1); },
                   {"header +100 (2 bytes): 0000 -> 0701",
                    "header +40044 (4 bytes): 00000000 -> ffffffff"},
                   {{"bytes", 2}}},
        ChangeCase{"TrailingBytes",
                   {},
                   [](SaveBuilder& b) {
                       // Byte +1 changes from 02 to 07. The save had no byte at +3, so its old
                       // side prints empty.
                       b.trailing({1, 7, 3, 9});
                   },
                   {"trailing +1 (1 byte): 02 -> 07", "trailing +3 (1 byte):  -> 09"},
                   {{"bytes", 2}}}),
    [](const auto& info) { return info.param.name; });

// The label is copied from the output itself, so only the name, old and new values are pinned. The
// byte entry is one byte long, since writing 1 changes only the first byte at +100.
TEST_F(CliDiff, JsonEntriesSayOldAndNew) {
    SaveBuilder b = knownSave();
    b.headerInt(layout::kMoney, 7).skills({{80, 3, 10}, {150, 1, 1}}).headerInt(100, 1);
    const auto [text, json] = diff(knownSave(), b);
    ASSERT_EQ(json.code, cli_exit::kDiffers) << json.err;
    const Json doc = Json::parse(json.out);
    EXPECT_EQ(doc["basic"][0],
              Json::parse(R"({"name":"money","label":)" + doc["basic"][0]["label"].dump() +
                          R"(,"old":5000,"new":7})"));
    EXPECT_EQ(doc["skills"][0], Json::parse(R"({"id":81,"name":"Blade","change":"removed",
                                               "old":{"level":2,"uses":5},"new":null})"));
    EXPECT_EQ(doc["bytes"][0], Json::parse(R"({"block":"header","offset":100,"length":1,
                                              "old":"00","new":"01"})"));
}

// Saves of two variants are a usage error with nothing on stdout. A missing second file is instead
// a file error.
TEST_F(CliDiff, SavesOfTwoVariantsAreRefused) {
    const std::string halvet = saveFile("h.sav", knownSave().build());
    const std::string ostrel = saveFile("o.sav", knownSave(layout::kOstrel).probe(150).build());
    const CliRun run = this->run({"diff", halvet, ostrel});
    EXPECT_EQ(run.code, cli_exit::kUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "crvn-cli: " + ostrel + ": a save of ostrel, but " + halvet +
                           " is one of halvet; only saves of one variant can be compared "
                           "(--variant reads both as one)\n");
    EXPECT_EQ(this->run({"diff", halvet, folder("missing.sav")}).code, cli_exit::kFile);
}

}  // namespace
