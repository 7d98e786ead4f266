// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "catalogue/game_catalogue.h"
#include "save/save_file.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli_fixture.h"

namespace {

using Image = std::vector<unsigned char>;

// Adds two helpers to CliFixture: open parses a save with a SaveFile reading the fixture's lists,
// so a test can replay an edit itself and compare bytes, and expectRefused runs a command that
// must fail and checks that it left every file alone.
class CliEdit : public CliFixture {
  protected:
    // A save parsed with the fixture's lists, for comparing with the window's calls.
    struct Opened {
        GameCatalogue catalogue;
        // catalogue is declared first, so it is constructed before save is given its address.
        SaveFile save{&catalogue};
    };
    void open(Opened& opened, const Image& image) const {
        // The data root must be set before ParseSave so that items and souls resolve against the
        // fixture's lists; an ASSERT failure here only returns from open, and the caller goes on
        // after it.
        opened.catalogue.setDataRoot(root().path());
        ASSERT_EQ(opened.save.ParseSave(image), 1);
    }

    // Runs a command that must be refused and checks that nothing was written.
    void expectRefused(std::vector<std::string> args, const std::string& reason) const {
        const Image input = knownSave().build();
        const std::string path = saveFile("in.sav", input);
        const std::string out = folder("refused.sav");
        // The save path goes right after the command word and -o at the end, so {"add-item", "1"}
        // runs as add-item PATH 1 -o OUT.
        args.insert(args.begin() + 1, path);
        args.insert(args.end(), {"-o", out});
        const CliRun run = this->run(args);
        EXPECT_EQ(run.code, cli_exit::kUsage) << reason;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "crvn-cli: " + path + ": " + reason + "\n");
        // A refusal must neither change the input nor create the output file.
        EXPECT_EQ(readBytes(path), input);
        EXPECT_FALSE(std::filesystem::exists(out));
    }
};

TEST_F(CliEdit, AddItemIsTheWindowsAddItem) {
    const Image input = knownSave().build();
    const std::string path = saveFile("in.sav", input);
    const std::string out = folder("out.sav");
    // Each --attr TYPE:ID:VALUE becomes one attribute slot, in order, matched below as {type, id,
    // value, 0, 0} with slotCount 2.
    const CliRun run = this->run({"add-item", path, "41", "--soul", "102", "--attr", "0:2:9",
                                  "--attr", "2:5:-1", "-o", out});
    ASSERT_EQ(run.code, cli_exit::kOk) << run.err;
    // The known save's sword is built with CItem::fresh(5, 40), and the added item is reported as
    // id 6.
    EXPECT_EQ(run.out, "added item id 6\n");

    Opened window;
    open(window, input);
    CItem record;
    record.kind = 41;
    record.soulId = 102;
    record.slotCount = 2;
    record.attrSlots[0] = {0, 2, 9, 0, 0};
    record.attrSlots[1] = {2, 5, -1, 0, 0};
    ASSERT_EQ(window.save.AddItem(record), 1);
    // The tool's output must equal, byte for byte, what AddItem and JoinSave give for the same
    // record on the same input; check must then accept it.
    EXPECT_EQ(readBytes(out), window.save.JoinSave());
    EXPECT_EQ(this->run({"check", out}).code, cli_exit::kOk);
}

TEST_F(CliEdit, AddItemWithoutOptionsHasNoSoulAndNoAttributes) {
    const std::string path = saveFile("in.sav", knownSave().build());
    // Without -o the edit is written back over the input, which is why the file is read again from
    // path.
    ASSERT_EQ(run({"add-item", path, "3"}).code, cli_exit::kOk);
    Opened opened;
    open(opened, readBytes(path));
    const CItem added = opened.save.itemAt(opened.save.TableCount(layout::kItemTable) - 1);
    EXPECT_EQ(added.id, 6);
    EXPECT_EQ(added.kind, 3);
    EXPECT_EQ(added.soulId, kNoSoul);
    EXPECT_EQ(added.slotCount, 0);
}

// Each refused value is missing from the fixture's lists or is malformed: 999 and soul 103 are not
// listed, and attributes 0:9, 6:1 and -10:1 are not among the listed 0:1, 0:2 and 2:5.
TEST_F(CliEdit, AddItemRefusals) {
    expectRefused({"add-item", "1"},
                  "item 1 (Potion) is stackable goods; give its quantity with count");
    expectRefused({"add-item", "999"}, "unknown item id 999");
    expectRefused({"add-item", "sword"}, "item id 'sword' is not a whole number");
    expectRefused({"add-item", "40", "--soul", "103"}, "unknown soul id 103");
    expectRefused({"add-item", "40", "--attr", "0:9:1"}, "unknown attribute 0:9");
    expectRefused({"add-item", "40", "--attr", "6:1:1"}, "unknown attribute 6:1");
    expectRefused({"add-item", "40", "--attr", "-10:1:1"}, "unknown attribute -10:1");
    expectRefused({"add-item", "40", "--attr", "0:1"}, "attribute '0:1' is not TYPE:ID:VALUE");
    expectRefused({"add-item", "40", "--attr", "0:1:9999999999"},
                  "attribute '0:1:9999999999' has a number outside 32 bits");
    std::vector<std::string> many{"add-item", "40"};
    // Twenty-one attributes, one more than the limit the message names.
    for (int i = 0; i < 21; ++i) many.insert(many.end(), {"--attr", "0:1:" + std::to_string(i)});
    expectRefused(many, "more than 20 attributes for one item");
}

TEST_F(CliEdit, SoulsAddSetAndDelete) {
    const std::string path = saveFile("in.sav", knownSave().build());
    // The known save has two souls, so the added one lands at row 2.
    const CliRun add = run({"souls", path, "add", "102", "4"});
    ASSERT_EQ(add.code, cli_exit::kOk) << add.err;
    EXPECT_EQ(add.out, "added soul row 2\n");
    // A negative count is a value, not an option.
    const CliRun set = run({"souls", path, "set", "0", "102", "-3"});
    ASSERT_EQ(set.code, cli_exit::kOk) << set.err;

    Opened opened;
    open(opened, readBytes(path));
    // Row 0 was {101, 2} and is now {102, -3}; row 1 is untouched; row 2 is the one just added.
    ASSERT_EQ(opened.save.TableCount(layout::kSoulTable), 3);
    EXPECT_EQ(opened.save.soulAt(0), (SoulEntry{102, -3}));
    EXPECT_EQ(opened.save.soulAt(1), (SoulEntry{102, 1}));
    EXPECT_EQ(opened.save.soulAt(2), (SoulEntry{102, 4}));

    // Rows name the records before any goes; a row given twice goes once.
    const CliRun del = run({"souls", path, "del", "0", "2", "0"});
    ASSERT_EQ(del.code, cli_exit::kOk) << del.err;
    EXPECT_EQ(del.out, "removed 2 souls\n");
    Opened after;
    open(after, readBytes(path));
    ASSERT_EQ(after.save.TableCount(layout::kSoulTable), 1);
    EXPECT_EQ(after.save.soulAt(0), (SoulEntry{102, 1}));
}

TEST_F(CliEdit, SoulsRefusals) {
    // expectRefused puts the path after "souls", so these read as souls PATH ACTION ...; the known
    // save has two souls, so the only valid rows are 0 and 1.
    expectRefused({"souls", "add", "999", "1"}, "unknown soul id 999");
    expectRefused({"souls", "add", "101"}, "souls add takes ID N");
    expectRefused({"souls", "add", "101", "4294967296"}, "count '4294967296' is outside 32 bits");
    expectRefused({"souls", "set", "2", "101", "1"},
                  "row 2 is out of range (the save has 2 souls, rows 0..1)");
    expectRefused({"souls", "set", "-1", "101", "1"},
                  "row -1 is out of range (the save has 2 souls, rows 0..1)");
    expectRefused({"souls", "set", "0", "101"}, "souls set takes ROW ID N");
    // One bad row among good ones removes none.
    expectRefused({"souls", "del", "0", "7"},
                  "row 7 is out of range (the save has 2 souls, rows 0..1)");
    expectRefused({"souls", "del", "first"}, "row 'first' is not a row number");
    expectRefused({"souls", "del"}, "souls del takes one ROW or more");
    expectRefused({"souls", "move", "0"}, "unknown souls action 'move' (add, set or del)");
}

}  // namespace
