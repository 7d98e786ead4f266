// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/case_printer.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli_fixture.h"

namespace {

using case_printer::PrintTo;
using ::testing::HasSubstr;
using Image = std::vector<unsigned char>;
using Json = nlohmann::ordered_json;

// Adds two helpers to the CLI fixture. One reads a save back through `dump --json`, and the other
// stores an edits document in the test folder for `apply`.
class CliApply : public CliFixture {
  protected:
    Json dumpOf(const std::string& path) const {
        const CliRun dump = run({"dump", "--json", path});
        // A failed dump is only an expectation here, so the calling test keeps running and reports
        // its own checks as well.
        EXPECT_EQ(dump.code, cli_exit::kOk) << dump.err;
        return Json::parse(dump.out);
    }

    std::string editsFile(const Json& edits) const {
        // The name is always edits.json, so each call replaces the document written by the
        // previous call.
        const std::string path = folder("edits.json");
        const std::string text = edits.dump();
        writeBytes(path, Image(text.begin(), text.end()));
        return path;
    }
};

// The whole dump, given back, changes nothing: not one byte, not the file itself.
TEST_F(CliApply, AnUneditedDumpIsByteIdentical) {
    for (int variant : {layout::kHalvet, layout::kOstrel}) {
        SCOPED_TRACE(variant);
        // noise(11) fills the header with seeded pseudo-random bytes. Any header byte that apply
        // failed to carry through would then break the byte comparison below.
        const Image input = knownSave(variant).probe(variant != 0 ? 150 : 3).noise(11).build();
        const std::string path = saveFile("in.sav", input);
        const std::string dump = run({"dump", "--json", path}).out;
        const std::string out = folder("out.sav");
        // "-" makes apply read the edits from standard input. An edits document that changes
        // nothing prints no change lines.
        const CliRun piped = runWithInput({"apply", path, "-", "-o", out}, dump);
        ASSERT_EQ(piped.code, cli_exit::kOk) << piped.err;
        EXPECT_EQ(piped.out, "");
        EXPECT_EQ(readBytes(out), input);

        // With no -o, apply works on the input file itself. The missing .bak file shows that the
        // unchanged save was never rewritten.
        const CliRun inPlace = runWithInput({"apply", path, "-"}, dump);
        ASSERT_EQ(inPlace.code, cli_exit::kOk) << inPlace.err;
        EXPECT_EQ(readBytes(path), input);
        EXPECT_FALSE(std::filesystem::exists(path + ".bak")) << "nothing was written";
    }
}

// One document does what four commands do one after another.
TEST_F(CliApply, EditsMatchSetCountAddItemAndSouls) {
    for (int variant : {layout::kHalvet, layout::kOstrel}) {
        SCOPED_TRACE(variant);
        const Image input = knownSave(variant).probe(variant != 0 ? 150 : 3).build();
        // This reference file is edited in place by four separate commands, one after another.
        // Each command has to succeed before the apply run is compared with it.
        const std::string byCommands = saveFile("commands.sav", input);
        for (const std::vector<std::string>& command :
             {std::vector<std::string>{"set", byCommands, "money=500000"},
              std::vector<std::string>{"count", byCommands, "1=99"},
              std::vector<std::string>{"add-item", byCommands, "41", "--soul", "102", "--attr",
                                       "0:2:4"},
              std::vector<std::string>{"souls", byCommands, "set", "1", "101", "7"}}) {
            ASSERT_EQ(run(command).code, cli_exit::kOk) << command.front();
        }

        const std::string path = saveFile("in.sav", input);
        // The same four edits as one document: a basic row chosen by name, goods chosen by id, a
        // new item chosen by kind together with its soul and one attribute, and soul row 1 given a
        // new id and count.
        const Json edits = Json::parse(R"({
            "basic": [{"name": "money", "value": 500000}],
            "goods": [{"id": 1, "quantity": 99}],
            "items": [{"kind": 41, "soulId": 102,
                       "attributes": [{"type": 0, "id": 2, "value": 4}]}],
            "souls": [{"row": 1, "id": 101, "count": 7}]})");
        const std::string out = folder("out.sav");
        const CliRun apply = run({"apply", path, editsFile(edits), "-o", out});
        ASSERT_EQ(apply.code, cli_exit::kOk) << apply.err;
        EXPECT_EQ(readBytes(out), readBytes(byCommands));
        // Each change is reported as old -> new. In the known save, money is 5000 and goods 1
        // (Potion) holds 3.
        EXPECT_THAT(apply.out, HasSubstr("money: 5000 -> 500000\n"));
        EXPECT_THAT(apply.out, HasSubstr("goods 1 Potion: 3 -> 99\n"));

        // The same edits made in a whole dump, names left as they were.
        Json dump = dumpOf(path);
        // Indices 4, 0 and 1 are the positions, in the known save's dump, of the money row, the
        // goods row of id 1 and soul row 1. The name fields stay as the dump wrote them and are
        // accepted.
        dump["basic"][4]["value"] = 500000;
        dump["goods"][0]["quantity"] = 99;
        dump["items"].push_back(edits["items"][0]);
        dump["souls"][1]["id"] = 101;
        dump["souls"][1]["count"] = 7;
        // The save decides these three parts, and the added item changes them. Keeping the dumped
        // values would therefore be refused as read-only, as in the ReadOnlyCounts and ReadOnlyBag
        // cases.
        dump.erase("tableCounts");
        dump.erase("itemRefs");
        dump.erase("bag");
        const CliRun whole = run({"apply", path, editsFile(dump), "-o", out});
        ASSERT_EQ(whole.code, cli_exit::kOk) << whole.err;
        EXPECT_EQ(readBytes(out), readBytes(byCommands));
    }
}

// The basic page's other rows and the item dialog's edits of a stored item.
TEST_F(CliApply, PageAndItemEditsReadBack) {
    const std::string path = saveFile("in.sav", knownSave().build());
    const Json edits = Json::parse(R"({
        "difficulty": {"name": "hardest"},
        "skills": [{"id": 81, "uses": 9}, {"id": 82, "level": 4, "uses": 2}],
        "equipSkills": [{"id": 1, "level": 0}, {"id": 2, "level": 3, "exp": 40}],
        "items": [{"id": 5, "kind": 41, "soulId": -1,
                   "attributes": [{"type": 0, "id": 1, "value": 9}]}],
        "souls": [{"id": 102, "count": 4}]})");
    // Gives skills 80 to 82 the names Fist, Blade and Kick. The file lands in
    // hlvt_data/GB-SkillDataList.dat, matching the default variant of knownSave().
    root().writeList(0, 0, "SkillDataList.dat",
                     "80 10 Fist 50 x 1 0\n81 10 Blade 30 x 1 0\n82 10 Kick 30 x 1 0\n");
    const CliRun apply = run({"apply", path, editsFile(edits)});
    ASSERT_EQ(apply.code, cli_exit::kOk) << apply.err;
    // Without -o the save is overwritten in place, and the first overwrite copies the original to
    // path + ".bak".
    EXPECT_TRUE(std::filesystem::exists(path + ".bak")) << "the first overwrite keeps a backup";

    const Json after = dumpOf(path);
    EXPECT_EQ(after["difficulty"]["value"], 2);
    // A field left out of an entry is not changed: skill 81 is given only uses, and its level
    // reads back as 2. Skill 80, which the edits do not mention, keeps level 3 and uses 10.
    EXPECT_EQ(after["skills"], Json::parse(R"([
        {"id": 80, "name": "Fist", "level": 3, "uses": 10},
        {"id": 81, "name": "Blade", "level": 2, "uses": 9},
        {"id": 82, "name": "Kick", "level": 4, "uses": 2}])"));
    // Equip skill 1 was given level 0, and a level of 0 reads back as null.
    EXPECT_EQ(after["equipSkills"][0]["level"], nullptr);
    EXPECT_EQ(after["equipSkills"][1]["level"], 3);
    EXPECT_EQ(after["equipSkills"][1]["exp"], 40);
    const Json& robe = after["items"][0];
    EXPECT_EQ(robe["kind"], 41);
    EXPECT_EQ(robe["soulId"], -1);
    // The slot count follows the attribute list, and this edit gives exactly one attribute.
    EXPECT_EQ(robe["slotCount"], 1);
    EXPECT_EQ(robe["attributes"][0]["value"], 9);
    // The soul entry has no row, so it adds a soul. The known save holds two souls (see the
    // NoSoulRow case), which makes three.
    EXPECT_EQ(after["souls"].size(), 3u);
    // The references and the bag follow the item's new kind.
    EXPECT_EQ(after["itemRefs"][4]["kind"], 41);
    // check confirms that the edited tables still agree with one another.
    const CliRun check = run({"check", path});
    EXPECT_EQ(check.code, cli_exit::kOk) << check.out;
}

// A refusal's expected exit code defaults to kUsage, and no case in the list below overrides it.
struct RefusalCase {
    const char* name;
    const char* edits;
    const char* reason;  // after "crvn-cli: EDITS: "
    int code = cli_exit::kUsage;
};

class CliApplyRefusal : public CliApply, public ::testing::WithParamInterface<RefusalCase> {};

// Refused edits name their place and write nothing, also with good edits beside them.
TEST_P(CliApplyRefusal, NamesThePathAndWritesNothing) {
    const RefusalCase& c = GetParam();
    const Image input = knownSave().build();
    const std::string path = saveFile("in.sav", input);
    const std::string edits = folder("edits.json");
    const std::string text = c.edits;
    writeBytes(edits, Image(text.begin(), text.end()));
    const std::string out = folder("out.sav");
    // this-> is needed because the local variable named run hides the fixture's run method.
    const CliRun run = this->run({"apply", path, edits, "-o", out});
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.out, "");
    // The error line is built from the program name, the edits file's path, and then the JSON path
    // with its reason.
    EXPECT_EQ(run.err, "crvn-cli: " + edits + ": " + c.reason + "\n");
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_EQ(readBytes(path), input);
}

// Several cases put good edits beside the bad one, such as QuantityOutOfRange, which refuses only
// goods[1]. The whole document is still refused and nothing is written. The reason names the first
// failing element by its path.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliApplyRefusal,
    ::testing::Values(
        RefusalCase{"UnknownKey", R"({"colour": 1})", "colour: unknown key"},
        RefusalCase{"UnknownNestedKey",
                    R"({"basic": [{"name": "money", "value": 1}], "goods": [{"id": 1, "qty": 3}]})",
                    "goods[0].qty: unknown key"},
        RefusalCase{"WrongType", R"({"basic": [{"name": "money", "value": "lots"}]})",
                    "basic[0].value: wants a whole number, not a string"},
        RefusalCase{"Fraction", R"({"goods": [{"id": 1, "quantity": 2.5}]})",
                    "goods[0].quantity: wants a whole number, not a fraction"},
        RefusalCase{"NotAList", R"({"souls": {"row": 0}})", "souls: wants an array, not an object"},
        RefusalCase{"Above32Bits", R"({"basic": [{"name": "life", "value": 2147483648}]})",
                    "basic[0].value: 2147483648 is outside 32 bits"},
        RefusalCase{"QuantityOutOfRange",
                    R"({"goods": [{"id": 1, "quantity": 5}, {"id": 2, "quantity": -1}]})",
                    "goods[1].quantity: -1 is outside 0..262139"},
        RefusalCase{"NoSuchItem", R"({"items": [{"id": 77, "kind": 41}]})",
                    "items[0].id: no item with id 77 in the save"},
        RefusalCase{"NewItemOfGoods", R"({"items": [{"kind": 1}]})",
                    "items[0].kind: item 1 (Potion) is stackable goods; give its quantity with "
                    "count"},
        RefusalCase{"UnknownAttribute",
                    R"({"items": [{"id": 5, "attributes": [{"type": 0, "id": 1, "value": 7},
                                   {"type": 0, "id": 9, "value": 1}]}]})",
                    "items[0].attributes[1]: unknown attribute 0:9"},
        RefusalCase{"NotGoods", R"({"goods": [{"id": 40, "quantity": 1}]})",
                    "goods[0].id: item 40 (Sword) is not stackable goods"},
        RefusalCase{"GivenTwice", R"({"goods": [{"id": 1}, {"id": 1}]})", "goods[1]: given twice"},
        RefusalCase{"UnknownSoul", R"({"souls": [{"id": 999, "count": 1}]})",
                    "souls[0].id: unknown soul id 999"},
        RefusalCase{"NoSoulRow", R"({"souls": [{"row": 2, "count": 1}]})",
                    "souls[0].row: no row 2 (the save has 2 souls)"},
        RefusalCase{"LearnedSkill", R"({"skills": [{"id": 80}, {"id": 80}]})",
                    "skills[1].id: skill 80 (Fist) is learned already"},
        RefusalCase{"UnknownField", R"({"basic": [{"name": "gold", "value": 1}]})",
                    "basic[0].name: unknown field 'gold'"},
        RefusalCase{"Difficulty", R"({"difficulty": {"name": "brutal"}})",
                    "difficulty.name: 'brutal' is none of easy|standard|hard|hardest"},
        RefusalCase{"ReadOnlyCounts", R"({"tableCounts": [2, 5, 1, 5, 3]})",
                    "tableCounts[4]: the save decides this part, it cannot be edited: 3 here, 2 "
                    "in the save"},
        RefusalCase{"ReadOnlyBag",
                    R"({"bag": {"slotCount": 0, "slots": [{"slot": 0, "kind": 1, "itemId": -1,
                                 "count": 3}, {"slot": 1, "kind": 2, "itemId": -1, "count": 1},
                                 {"slot": 2, "kind": 40, "itemId": 5, "count": 2}]}})",
                    "bag.slots[2].count: the save decides this part, it cannot be edited: 2 here, "
                    "1 in the save"},
        RefusalCase{"OtherVariant", R"({"variant": "ostrel"})",
                    "variant: the save decides this part, it cannot be edited: \"ostrel\" here, "
                    "\"halvet\" in the save"},
        RefusalCase{"EditedName", R"({"souls": [{"row": 0, "name": "SwordSoul"}]})",
                    "souls[0].name: a name shown beside an id; edit the id, or leave the name out "
                    "(it reads \"BladeSoul\")"},
        RefusalCase{"NotAnObject", "[]", "wants an object, not an array"},
        RefusalCase{"NotJson", "{\"basic\": [",
                    "not a JSON document: [json.exception.parse_error.101] "
                    "parse error at line 1, column 12: syntax error while parsing value - "
                    "unexpected end of input; expected '[', '{', or a literal"}),
    [](const auto& info) { return info.param.name; });

// An edits file that cannot be read exits with kFile, not kUsage, because no document was ever
// parsed.
TEST_F(CliApply, AMissingEditsFileIsAFileError) {
    const std::string path = saveFile("in.sav", knownSave().build());
    const CliRun run = this->run({"apply", path, folder("none.json")});
    EXPECT_EQ(run.code, cli_exit::kFile);
    EXPECT_THAT(run.err, HasSubstr("none.json: cannot read the file"));
}

}  // namespace
