// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/case_printer.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli_fixture.h"

namespace {

using case_printer::PrintTo;
using Json = nlohmann::ordered_json;

class ArmedFixture : public CliFixture {
  protected:
    // The known save with two more swords (ids 7 and 9) and a robe (8), each with
    // its reference and bag slot.
    static SaveBuilder armedSave() {
        SaveBuilder save = knownSave();
        // Each unit is given an id and a kind, sword 40 or robe 41. Bag slots 3 to 5 hold the
        // matching kind, id and a count of 1, so the new items are carried like the known save's
        // sword.
        save.unit(7, 40).unit(8, 41).unit(9, 40);
        save.bagSlot(3, {40, 7, 1}).bagSlot(4, {41, 8, 1}).bagSlot(5, {40, 9, 1});
        return save;
    }
};

// Keeps the order the dump lists items in, so each case's `left` must be written in that order
// (for example {5, 8, 9} after deleting 7).
std::vector<std::int32_t> itemIds(const Json& dump) {
    std::vector<std::int32_t> ids;
    for (const Json& item : dump["items"]) ids.push_back(item["id"].get<std::int32_t>());
    return ids;
}

// One deletion said two ways: `ids` are the del-item arguments, `items` the equal apply input,
// `left` the ids the dump should still list, and `out` the exact stdout of del-item.
struct DeleteCase {
    const char* name;
    std::vector<std::string> ids;  // of del-item
    Json items;                    // the same through apply
    std::vector<std::int32_t> left;
    std::string out;
};

class CliDelItem : public ArmedFixture, public ::testing::WithParamInterface<DeleteCase> {};

// del-item and apply's "delete" remove the same items, leave a consistent save
// and the same bytes, and keep the goods as they were.
TEST_P(CliDelItem, RemovesItemsConsistently) {
    const DeleteCase& c = GetParam();
    // Two separate files built from the same builder, so the byte comparison below shows that both
    // paths write identical saves.
    const std::string byCommand = saveFile("command.sav", armedSave().build());
    const std::string byApply = saveFile("apply.sav", armedSave().build());
    std::vector<std::string> args{"del-item", byCommand};
    args.insert(args.end(), c.ids.begin(), c.ids.end());
    const CliRun removed = run(args);
    ASSERT_EQ(removed.code, cli_exit::kOk) << removed.err;
    EXPECT_EQ(removed.out, c.out);
    // "-" makes apply read its JSON from stdin; the case's array is wrapped as the "items" member.
    const CliRun applied = runWithInput({"apply", byApply, "-"}, Json{{"items", c.items}}.dump());
    ASSERT_EQ(applied.code, cli_exit::kOk) << applied.err;
    EXPECT_EQ(readBytes(byCommand), readBytes(byApply));

    const CliRun check = run({"check", byCommand});
    EXPECT_EQ(check.code, cli_exit::kOk) << check.out;
    const CliRun dump = run({"dump", byCommand, "--json"});
    ASSERT_EQ(dump.code, cli_exit::kOk);
    const Json doc = Json::parse(dump.out);
    EXPECT_EQ(itemIds(doc), c.left);
    // The edited file can no longer serve as the reference, so a fresh unedited copy is dumped to
    // check that no goods changed.
    const CliRun before = run({"dump", saveFile("before.sav", armedSave().build()), "--json"});
    EXPECT_EQ(doc["goods"], Json::parse(before.out)["goods"]);
}

// The known save's sword 5 plus armedSave's 7, 8 and 9 make four equipment items. In
// SeveralAndTwice the repeated 9 counts once, giving "removed 2 items". Its apply input carries a
// name on item 5 and "delete": false on item 8, yet it must still produce the same bytes as the
// plain command.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliDelItem,
    ::testing::Values(DeleteCase{"One",
                                 {"7"},
                                 Json::array({{{"id", 7}, {"delete", true}}}),
                                 {5, 8, 9},
                                 "removed 1 item\n"},
                      DeleteCase{"SeveralAndTwice",
                                 {"9", "5", "9"},
                                 Json::array({{{"id", 5}, {"delete", true}, {"name", "Sword"}},
                                              {{"id", 9}, {"delete", true}},
                                              {{"id", 8}, {"delete", false}}}),
                                 {7, 8},
                                 "removed 2 items\n"},
                      DeleteCase{"Every",
                                 {"5", "7", "8", "9"},
                                 Json::array({{{"id", 5}, {"delete", true}},
                                              {{"id", 7}, {"delete", true}},
                                              {{"id", 8}, {"delete", true}},
                                              {{"id", 9}, {"delete", true}}}),
                                 {},
                                 "removed 4 items\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    std::vector<std::string> args;  // after the save
    std::string reason;
};

class CliDelItemRefusal : public ArmedFixture, public ::testing::WithParamInterface<RefusalCase> {};

// A wrong id changes nothing, even beside good ones, and says which.
TEST_P(CliDelItemRefusal, LeavesTheSave) {
    // The expected image is kept so the file can be compared byte for byte after the refusal.
    const RefusalCase& c = GetParam();
    const std::vector<unsigned char> image = armedSave().build();
    const std::string path = saveFile("in.sav", image);
    std::vector<std::string> args{"del-item", path};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun got = run(args);
    // Every refusal here is a usage error, not a file error, and the message names the save path
    // before the reason.
    EXPECT_EQ(got.code, cli_exit::kUsage);
    EXPECT_EQ(got.err, "crvn-cli: " + path + ": " + c.reason + "\n");
    EXPECT_EQ(readBytes(path), image);
}

// In Unknown, the valid 7 stands beside 77, and the file must still be unchanged, so nothing is
// deleted when any id fails. 4294967296 is 2^32, one past what 32 bits hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliDelItemRefusal,
    ::testing::Values(
        RefusalCase{"Unknown",
                    {"7", "77"},
                    "item id 77 is not an equipment item of the save (dump lists them)"},
        RefusalCase{
            "GoodsUnit", {"2"}, "item id 2 is a unit of stackable goods; count changes those"},
        RefusalCase{"NotANumber", {"x7"}, "item id 'x7' is not a whole number"},
        RefusalCase{"Outside32Bits", {"4294967296"}, "item id '4294967296' is outside 32 bits"}),
    [](const auto& info) { return std::string(info.param.name); });

struct ApplyRefusalCase {
    const char* name;
    Json item;
    std::string reason;
};

class CliApplyDeleteRefusal : public ArmedFixture,
                              public ::testing::WithParamInterface<ApplyRefusalCase> {};

TEST_P(CliApplyDeleteRefusal, NamesThePlace) {
    const ApplyRefusalCase& c = GetParam();
    const std::vector<unsigned char> image = armedSave().build();
    const std::string path = saveFile("in.sav", image);
    const CliRun got =
        runWithInput({"apply", path, "-"}, Json{{"items", Json::array({c.item})}}.dump());
    EXPECT_EQ(got.code, cli_exit::kUsage);
    // Only a substring is checked, since apply's message carries more than the reason. Each reason
    // starts with the JSON place, such as items[0].delete.
    EXPECT_THAT(got.err, ::testing::HasSubstr(c.reason));
    EXPECT_EQ(readBytes(path), image);
}

// "delete": 1 is a number, not a boolean, so it is refused. A "kind" beside "delete": true counts
// as a change and is refused too.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliApplyDeleteRefusal,
    ::testing::Values(ApplyRefusalCase{"NotABoolean",
                                       {{"id", 7}, {"delete", 1}},
                                       "items[0].delete: wants true or false"},
                      ApplyRefusalCase{"WithoutId",
                                       {{"kind", 40}, {"delete", true}},
                                       "items[0]: an item to delete is named by its id"},
                      ApplyRefusalCase{"WithAChange",
                                       {{"id", 7}, {"kind", 41}, {"delete", true}},
                                       "items[0].kind: an item to delete takes no other change"},
                      ApplyRefusalCase{"UnknownId",
                                       {{"id", 70}, {"delete", true}},
                                       "items[0].id: no item with id 70 in the save"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
