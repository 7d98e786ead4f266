// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <tuple>

#include "catalogue/program_folder.h"
#include "save/binary_access.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli_fixture.h"
#include "tools/demo_save/demo_save_maker.h"

namespace {

using ::testing::HasSubstr;
using Json = nlohmann::ordered_json;

// The fixture's helpers do the work here: saveFile writes an image under a name and returns its
// path, knownSave builds the reference save, and run takes the arguments and gives back the exit
// code, stdout and stderr.
class CliRead : public CliFixture {};

// The known save is a Halvet image with a 66624-byte header, five tables of 2, 5, 1, 5 and 2
// records, and a trailing length of 3. Info prints its fields in a fixed order, so the whole text
// is compared at once. Of the three skills, only ids 80 and 81 are shown.
TEST_F(CliRead, InfoOfTheKnownSave) {
    const std::string path = saveFile("known.sav", knownSave().build());
    const CliRun run = this->run({"info", path});
    // ASSERT stops the test on a failed exit and prints stderr, so the text check never runs
    // against a failed run.
    ASSERT_EQ(run.code, cli_exit::kOk) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "file: " + path +
                           "\n"
                           "variant: halvet\n"
                           "header size: 66624\n"
                           "table counts: 2 5 1 5 2\n"
                           "trailing length: 3\n"
                           "level: 12\nexperience: 0\nskill_points: 0\nattribute_points: 0\n"
                           "money: 5000\nlife: 0\ninner_force: 0\nstrength: 0\ninner: 0\n"
                           "body: 0\nspeed: 0\ndefence: 0\n"
                           "companion1: 25\ncompanion2: 0\ncompanion3: 0\ncompanion4: 0\n"
                           "companion5: 0\n"
                           "difficulty: hard (1)\n"
                           "items: 1\n"
                           "goods: 2 kinds, 4 units\n"
                           "souls: 2\n"
                           "skills: 3 entries, 2 shown (ids below 80 and 100..199 are the "
                           "game's own)\n");
}

// An Ostrel header is 800 bytes longer than a Halvet one (67424 against 66624), and its companion
// words lie further on. Reading companion5 as 77 shows the shifted offsets are used. probe(150)
// gives a skill count above Halvet's largest, which is what lets the automatic mode pick Ostrel.
TEST_F(CliRead, InfoOfAnOstrelSaveReadsItsShiftedWords) {
    const std::string path =
        saveFile("ostrel.sav", knownSave(layout::kOstrel).probe(150).companion(5, 77).build());
    const CliRun run = this->run({"info", path});
    ASSERT_EQ(run.code, cli_exit::kOk) << run.err;
    EXPECT_THAT(run.out, HasSubstr("variant: ostrel\nheader size: 67424\n"));
    EXPECT_THAT(run.out, HasSubstr("companion1: 25\n"));
    EXPECT_THAT(run.out, HasSubstr("companion5: 77\n"));
    EXPECT_THAT(run.out, HasSubstr("skills: 150 entries, 2 shown ("));

    // The save-type option overrides the probe, as the window's menu does.
    const CliRun forced = this->run({"info", path, "--variant", "halvet"});
    ASSERT_EQ(forced.code, cli_exit::kOk) << forced.err;
    EXPECT_THAT(forced.out, HasSubstr("variant: halvet\n"));
}

// ordered_json keeps keys in the order the dump wrote them, so collecting them checks that order
// and not only that each key is present.
TEST_F(CliRead, JsonDumpOfTheKnownSave) {
    const std::string path = saveFile("known.sav", knownSave().build());
    const CliRun run = this->run({"dump", path, "--json"});
    ASSERT_EQ(run.code, cli_exit::kOk) << run.err;
    const Json doc = Json::parse(run.out);

    std::vector<std::string> keys;
    for (const auto& item : doc.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "file", "variant", "script", "headerSize", "tableCounts", "trailingLength",
                        "difficulty", "basic", "skills", "equipSkills", "items", "goods", "souls",
                        "skillCount", "itemRefs", "bag", "table0", "table2"}));
    EXPECT_EQ(doc["file"], path);
    EXPECT_EQ(doc["variant"], "halvet");
    EXPECT_EQ(doc["script"], "simplified");
    EXPECT_EQ(doc["headerSize"], 66624);
    EXPECT_EQ(doc["tableCounts"], Json({2, 5, 1, 5, 2}));
    EXPECT_EQ(doc["trailingLength"], 3);
    EXPECT_EQ(doc["difficulty"], Json({{"value", 1}, {"name", "hard"}, {"label", "困难"}}));

    // basic holds the twelve character words and the five companions, 17 entries in all. Index 4
    // is money and index 12 is the first companion, each given with its header offset.
    ASSERT_EQ(doc["basic"].size(), 17u);
    EXPECT_EQ(doc["basic"][0],
              Json({{"name", "level"}, {"label", "等级"}, {"offset", 40036}, {"value", 12}}));
    EXPECT_EQ(doc["basic"][4]["value"], 5000);
    EXPECT_EQ(
        doc["basic"][12],
        Json({{"name", "companion1"}, {"label", "Avrelle"}, {"offset", 57512}, {"value", 25}}));

    // Skill 150 is one the game keeps to itself: not shown.
    EXPECT_EQ(doc["skills"], Json::parse(R"([{"id":80,"name":"Fist","level":3,"uses":10},
                                             {"id":81,"name":"Blade","level":2,"uses":5}])"));
    // An equip skill with no level or experience is written with nulls rather than zeros.
    EXPECT_EQ(doc["equipSkills"], Json::parse(R"([{"id":1,"name":"Smithing","level":5,"exp":650},
                              {"id":2,"name":"Herbalism","level":null,"exp":null}])"));
    EXPECT_EQ(doc["items"], Json::parse(R"([{"row":4,"id":5,"kind":40,"name":"Sword",
        "slotCount":2,"soulId":101,"soul":"BladeSoul","attributes":[
        {"type":0,"id":1,"value":7,"name":"Str+"},{"type":2,"id":5,"value":3,"name":"Lvl"}]}])"));
    EXPECT_EQ(doc["goods"], Json::parse(R"([{"id":1,"name":"Potion","quantity":3},
                                            {"id":2,"name":"Ore","quantity":1},
                                            {"id":6,"name":"Herb","quantity":0}])"));
    EXPECT_EQ(doc["souls"], Json::parse(R"([{"row":0,"id":101,"name":"BladeSoul","count":2},
                                            {"row":1,"id":102,"name":"SwordSoul","count":1}])"));

    // What check speaks of: the table's entries beside the shown skills, the
    // references, the bag's slots and the two carried tables.
    EXPECT_EQ(doc["skillCount"], 3);
    // itemRefs lists every row of the five-row table with its kind, and only row 4, kind 40,
    // points at the Sword's id 5.
    EXPECT_EQ(doc["itemRefs"], Json::parse(R"([{"row":0,"kind":1,"itemId":1},
        {"row":1,"kind":1,"itemId":2},{"row":2,"kind":1,"itemId":3},
        {"row":3,"kind":2,"itemId":4},{"row":4,"kind":40,"itemId":5}])"));
    // Slots of kinds 1 and 2 carry itemId -1, and only the kind-40 slot refers to item 5.
    EXPECT_EQ(doc["bag"], Json::parse(R"({"slotCount":0,"slots":[
        {"slot":0,"kind":1,"itemId":-1,"count":3},{"slot":1,"kind":2,"itemId":-1,"count":1},
        {"slot":2,"kind":40,"itemId":5,"count":1}]})"));
    // The carried tables are checked word by word against a freshly built image of the same save
    // rather than against literals.
    const SaveBuilder built = knownSave();
    const auto image = built.build();
    ASSERT_EQ(doc["table0"].size(), 2u);
    ASSERT_EQ(doc["table2"].size(), 1u);
    // table0 starts right after the 66624-byte header, with 16-word (64-byte) records. table2
    // comes after table0's 2 × 64 bytes and table1's 5 × 416 bytes, at 66624 + 128 + 2080 = 68832,
    // with 2-word records.
    for (const auto& [table, recordWords, at] :
         {std::tuple{"table0", 16, std::size_t{66624}},
          std::tuple{"table2", 2, std::size_t{66624 + 2 * 64 + 5 * 416}}}) {
        SCOPED_TRACE(table);
        for (std::size_t r = 0; r < doc[table].size(); ++r) {
            ASSERT_EQ(doc[table][r].size(), static_cast<std::size_t>(recordWords));
            for (int w = 0; w < recordWords; ++w) {
                std::int32_t word = 0;
                // Word w of record r lies at at + (r * recordWords + w) * 4, so word 1 of table2's
                // only record is read at 68836.
                ASSERT_TRUE(binary::readInt32(image, at + (r * recordWords + w) * 4, word));
                EXPECT_EQ(doc[table][r][w], word) << r << ' ' << w;
            }
        }
    }
}

// Values the catalogue has no entry for still get names. Unknown item and soul ids become the 未知
// prefix plus the number, and a difficulty of 7 gets a null name and label instead of failing the
// dump.
TEST_F(CliRead, JsonDumpNamesWhatTheCatalogueDoesNotKnowAsTheWindowDoes) {
    CItem odd = CItem::fresh(9, 77);
    odd.soulId = 555;
    odd.slotCount = 25;  // damaged: more than a record holds
    odd.attrSlots[0] = {99, 0, 0, 0, 0};
    const std::string path = saveFile(
        "odd.sav", knownSave().item(odd).itemRef({77, 9}).soul({999, 4}).headerInt(0, 7).build());
    const CliRun run = this->run({"dump", path, "--json"});
    ASSERT_EQ(run.code, cli_exit::kOk) << run.err;
    const Json doc = Json::parse(run.out);
    EXPECT_EQ(doc["difficulty"], Json({{"value", 7}, {"name", nullptr}, {"label", nullptr}}));
    const Json& item = doc["items"][1];
    EXPECT_EQ(item["name"], "未知77");
    EXPECT_EQ(item["soul"], "未知555");
    // slotCount is reported as stored, 25, but only 20 attribute entries are listed. An attribute
    // of type 99 with everything else zero is named 空属性槽.
    EXPECT_EQ(item["slotCount"], 25);
    ASSERT_EQ(item["attributes"].size(), 20u);
    EXPECT_EQ(item["attributes"][0]["name"], "空属性槽");
    EXPECT_EQ(doc["souls"][2]["name"], "未知999");
}

// The text dump writes bracketed section headings and tab-separated rows. Each expected line is
// therefore looked for whole among the output lines, not as a substring.
TEST_F(CliRead, TextDumpShowsThePagesCells) {
    const std::string path = saveFile("known.sav", knownSave().build());
    const CliRun run = this->run({"dump", path});
    ASSERT_EQ(run.code, cli_exit::kOk) << run.err;
    const std::vector<std::string> lines = linesOf(run.out);
    const auto has = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    for (const char* line : {"[基本参数]",
                             "属性\t数值",
                             "等级\t12",
                             "金钱\t5000",
                             "Avrelle\t25",
                             "难度\t困难",
                             "技能\t等级\t使用次数",
                             "Fist\t3\t10",
                             "Blade\t2\t5",
                             "技能\t等级\t经验",
                             "Smithing\t5\t650",
                             "Herbalism",
                             "[物品]",
                             "5\tSword\t2\tBladeSoul\tStr+7\tLvl3",
                             "[消耗品]",
                             "名称\t数量",
                             "Potion\t3",
                             "Ore\t1",
                             "Herb\t0",
                             "[武魂]",
                             "BladeSoul\t2",
                             "SwordSoul\t1"}) {
        // Streaming the line names which expected row is missing.
        EXPECT_TRUE(has(line)) << line;
    }
    // The hidden skill 150 must not turn up as a row of the skills section.
    EXPECT_FALSE(has("150\t1\t1"));
    EXPECT_EQ(lines.front(), "[基本参数]");
}

// Without --data, the lists are taken from hlvt_data in the program's own folder. The Ostrel demo
// save is built from those lists. runPlain takes the full argument list, program name included.
TEST_F(CliRead, TraditionalScriptOnTheDemoSaveWithTheShippedLists) {
    // No --data: the lists beside the program, as the window reads them.
    const std::string shipped = programFolder();
    ASSERT_TRUE(std::filesystem::exists(shipped + "/hlvt_data"));
    const std::string path = saveFile("demo.sav", makeDemoSave(layout::kOstrel, shipped));

    const CliRun simplified = runPlain({"crvn-cli", "dump", "--json", path});
    const CliRun traditional =
        runPlain({"crvn-cli", "dump", "--json", path, "--script", "traditional"});
    ASSERT_EQ(simplified.code, cli_exit::kOk) << simplified.err;
    ASSERT_EQ(traditional.code, cli_exit::kOk) << traditional.err;
    const Json s = Json::parse(simplified.out);
    const Json t = Json::parse(traditional.out);
    EXPECT_EQ(t["script"], "traditional");
    EXPECT_EQ(s["basic"][0]["label"], "等级");
    // The traditional lists give other labels, down to a different companion name at index 12.
    EXPECT_EQ(t["basic"][0]["label"], "等級");
    EXPECT_EQ(t["basic"][12]["label"], "Fenwyre");
    // The same records, named from the other file set.
    ASSERT_EQ(s["items"].size(), t["items"].size());
    ASSERT_FALSE(s["items"].empty());
    EXPECT_EQ(s["items"][0]["id"], t["items"][0]["id"]);
    EXPECT_NE(s["goods"], t["goods"]);

    // check on the generated demo save exits with success and reports the file consistent.
    const CliRun check = runPlain({"crvn-cli", "check", path});
    EXPECT_EQ(check.code, cli_exit::kOk) << check.out;
    EXPECT_EQ(check.out, path + ": consistent\n");
}

}  // namespace
