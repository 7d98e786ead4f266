// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>

#include "catalogue/game_catalogue.h"
#include "edit/save_editor.h"
#include "save/save_file.h"
#include "support/case_printer.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli_fixture.h"

namespace {

using case_printer::PrintTo;

using Image = std::vector<unsigned char>;

// windowResult runs the library directly, the same way the program's window does. The tests can
// then compare the CLI's output bytes with it.
class CliCount : public CliFixture {
  protected:
    // The window's operation on the same input: quantities typed into the list,
    // each bounded as the list bounds it, then one ApplyItemCounts.
    Image windowResult(const Image& input, const std::map<int, std::int64_t>& quantities) const {
        GameCatalogue catalogue;
        // The catalogue uses the same data root as the CLI runs, so both sides judge stackability
        // from the same lists.
        catalogue.setDataRoot(root().path());
        SaveFile save(&catalogue);
        EXPECT_EQ(save.ParseSave(input), 1);
        std::vector<KindCount> counts;
        // This walks the save's item list in its own row order, not in the map's key order. The
        // order matters because one pass hands units freed by a kind to kinds that come later.
        for (int i = 0; i < save.itemList().size(); ++i) {
            const auto q = quantities.find(save.itemList().kindAt(i));
            if (q != quantities.end())
                counts.push_back({save.itemList().kindAt(i), GoodsCount::clamp(q->second)});
        }
        // All counts are applied in one ApplyItemCounts call, which is the single pass a `count`
        // run with several pairs is expected to match.
        save.ApplyItemCounts(counts);
        return save.JoinSave();
    }
};

struct CountCase {
    const char* name;
    std::vector<std::string> pairs;
    std::map<int, std::int64_t> quantities;
};

class CliCountAgrees : public CliCount, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CliCountAgrees, WithTheWindowsOperation) {
    const CountCase& c = GetParam();
    const Image input = knownSave().build();
    const std::string path = saveFile("in.sav", input);
    const std::string out = folder("out.sav");
    std::vector<std::string> args{"count", path};
    args.insert(args.end(), c.pairs.begin(), c.pairs.end());
    args.insert(args.end(), {"-o", out});
    const CliRun run = this->run(args);
    ASSERT_EQ(run.code, cli_exit::kOk) << run.err;
    const Image expected = windowResult(input, c.quantities);
    // This guards against a case that changes nothing and would pass trivially.
    EXPECT_NE(expected, input) << "the case changes something";
    EXPECT_EQ(readBytes(out), expected);
    // With -o the input file is left exactly as it was.
    EXPECT_EQ(readBytes(path), input);

    const CliRun check = this->run({"check", out});
    EXPECT_EQ(check.code, cli_exit::kOk) << check.out;
}

// Each map holds the final quantity per kind. In LastPairOfAKindWins only {6, 1} survives, because
// the pair given later replaces the earlier one.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliCountAgrees,
    ::testing::Values(
        CountCase{"Raise", {"6=4"}, {{6, 4}}}, CountCase{"LowerToZero", {"1=0"}, {{1, 0}}},
        // Kind 1 comes before kind 6 in the catalogue: its two freed units become 6's.
        CountCase{"FreedUnitsGoToALaterKind", {"6=2", "1=1"}, {{1, 1}, {6, 2}}},
        // A negative quantity is refused (cli_truthful_test); zero empties the kind.
        CountCase{"ZeroTakesTheOnlyUnitOfAKind", {"2=0"}, {{2, 0}}},
        CountCase{"LastPairOfAKindWins", {"6=9", "6=1"}, {{6, 1}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(CliCount, ReusedUnitsKeepTheirIdsAndReportTheQuantities) {
    const Image input = knownSave().build();
    const std::string path = saveFile("in.sav", input);
    const CliRun run = this->run({"count", path, "6=2", "1=1"});
    ASSERT_EQ(run.code, cli_exit::kOk) << run.err;
    // The output follows the order of the arguments, 6 before 1, not the catalogue's order, in
    // which kind 1 comes first.
    EXPECT_EQ(run.out, "6 Herb: 2\n1 Potion: 1\n");
    const CliRun info = this->run({"info", path});
    // Tables 1 and 3 keep their five records: the freed units were reused.
    EXPECT_THAT(info.out, ::testing::HasSubstr("table counts: 2 5 1 5 2\n"));
}

TEST_F(CliCount, NewUnitsTakeIdsPastTheIdArrayAsTheWindowDoes) {
    // A robe holding an id past the id array: new units follow it.
    const std::int32_t far = SaveFile::kMaxItemId + 40000;
    const Image input =
        knownSave().item(CItem::fresh(far, 41)).itemRef({41, far}).bagSlot(3, {41, far, 1}).build();
    const std::string path = saveFile("in.sav", input);
    const std::string out = folder("out.sav");
    const CliRun run = this->run({"count", path, "2=3", "-o", out});
    ASSERT_EQ(run.code, cli_exit::kOk) << run.err;
    EXPECT_EQ(run.out, "2 Ore: 3\n");
    const Image expected = windowResult(input, {{2, 3}});
    EXPECT_EQ(readBytes(out), expected);
    const CliRun dump = this->run({"dump", out, "--json"});
    // Ore goes from one unit to three, so two new units are made with ids far + 1 and far + 2.
    // Finding far + 2 shows the numbering continues after the largest id.
    EXPECT_THAT(dump.out, ::testing::HasSubstr("\"itemId\": " + std::to_string(far + 2)));
}

TEST_F(CliCount, NoIdLeftHasItsOwnExitAndWritesNothing) {
    // An item with the largest 32-bit id leaves no larger id for any new unit.
    const Image input = knownSave()
                            .item(CItem::fresh(INT32_MAX, 41))
                            .itemRef({41, INT32_MAX})
                            .bagSlot(3, {41, INT32_MAX, 1})
                            .build();
    const std::string path = saveFile("in.sav", input);
    const std::string out = folder("out.sav");
    const std::string reason =
        "no item id is left: the largest id is already 2147483647; nothing was written";
    // Raising kind 6 and adding item 40 both need a fresh id, so both commands end with kNoRoom.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"count", path, "6=1", "-o", out},
          std::vector<std::string>{"add-item", path, "40", "-o", out}}) {
        SCOPED_TRACE(command.front());
        const CliRun run = this->run(command);
        EXPECT_EQ(run.code, cli_exit::kNoRoom);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "crvn-cli: " + path + ": " + reason + "\n");
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // Lowering needs no new id.
    const CliRun lower = this->run({"count", path, "1=1", "-o", out});
    EXPECT_EQ(lower.code, cli_exit::kOk) << lower.err;
}

struct RefusalCase {
    const char* name;
    std::string pair;
    const char* reason;
};

class CliCountRefusal : public CliFixture, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(CliCountRefusal, WritesNothing) {
    const RefusalCase& c = GetParam();
    const Image input = knownSave().build();
    const std::string path = saveFile("in.sav", input);
    const std::string out = folder("out.sav");
    // The valid pair 6=3 comes before the bad pair. The whole command is refused anyway, and
    // neither file is touched.
    const CliRun run = this->run({"count", path, "6=3", c.pair, "-o", out});
    EXPECT_EQ(run.code, cli_exit::kUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "crvn-cli: " + path + ": " + c.reason + "\n");
    EXPECT_EQ(readBytes(path), input);
    EXPECT_FALSE(std::filesystem::exists(out));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliCountRefusal,
    ::testing::Values(RefusalCase{"Equipment", "40=2", "item 40 (Sword) is not stackable goods"},
                      RefusalCase{"OtherNonStackable", "3=1",
                                  "item 3 (Rice) is not stackable goods"},
                      RefusalCase{"UnknownItem", "999=1", "unknown item id 999"},
                      RefusalCase{"GoodsWithoutAQuantitySlot", "1000=3",
                                  "item 1000 (Elixir) is stackable goods, but the save keeps "
                                  "quantities for ids 0..999 only"},
                      RefusalCase{"NotAnId", "potion=1", "'potion' is not an item id"},
                      RefusalCase{"NoQuantity", "1", "'1' is not ITEM=N"},
                      RefusalCase{"QuantityAbove32Bits", "1=4294967296",
                                  "quantity '4294967296' of item 1 is outside 32 bits"},
                      RefusalCase{"QuantityNotANumber", "1=many",
                                  "quantity 'many' of item 1 is not a whole number"}),
    [](const auto& info) { return info.param.name; });

// The window's batch (one quantity over several selected kinds, one pass) against
// one `count` run per kind in list order, and against one `count` run naming them
// all. The one run always makes the same bytes. Where no kind raised comes after a kind
// lowered, the bytes are the same; otherwise the one pass hands the freed units to
// the later kind (ids and rows kept) while the single runs drop them and append new
// ones, so only the quantities agree.
TEST_F(CliCount, ABatchOfKindsMatchesOneCountPerKindInListOrder) {
    // These are the stackable kinds of the known save, and list rows are matched against them.
    const std::vector<int> stackable{1, 2, 6};
    int sameBytes = 0;
    int reusing = 0;
    for (std::uint32_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const Image input = knownSave().build();
        SaveEditor batch;
        batch.catalogue().setDataRoot(root().path());
        ASSERT_EQ(batch.parse(input), 1);
        const SItemList& goods = batch.save().itemList();
        // The quantity is between 0 and 5, so most seeds raise one kind and lower another.
        const std::int32_t quantity = static_cast<std::int32_t>(random() % 6);
        // A non-empty subset of the stackable kinds, in list order.
        std::vector<std::pair<int, int>> picked;  // row, kind
        // mask is between 1 and 7, so it is never zero. Bit i selects stackable[i], which
        // guarantees that at least one kind is picked.
        const unsigned mask = 1U + random() % 7U;
        for (int row = 0; row < goods.size(); ++row) {
            const auto at = std::find(stackable.begin(), stackable.end(), goods.kindAt(row));
            if (at != stackable.end() && ((mask >> (at - stackable.begin())) & 1U))
                picked.emplace_back(row, goods.kindAt(row));
        }
        ASSERT_FALSE(picked.empty());
        bool lowered = false;
        bool reuse = false;
        std::vector<GoodsQuantity> quantities;
        for (const auto& [row, kind] : picked) {
            // y is the row's current quantity in the untouched save.
            const std::int32_t now = goods.ListAt(row).y;
            if (now > quantity) lowered = true;
            // reuse marks a kind raised after an earlier kind was lowered, in list order. One pass
            // hands the freed units to that later kind.
            if (now < quantity && lowered) reuse = true;
            quantities.push_back({row, quantity});
        }
        // The window's batch is one setGoodsQuantities call that takes every picked row.
        ASSERT_TRUE(batch.setGoodsQuantities(quantities).ok());

        std::string at = saveFile("in.sav", input);
        for (std::size_t k = 0; k < picked.size(); ++k) {
            const std::string next = folder("step" + std::to_string(k) + ".sav");
            // Each single run reads the file the previous run wrote, which chains the kinds in
            // list order.
            const CliRun run = this->run(
                {"count", at, std::to_string(picked[k].second) + "=" + std::to_string(quantity),
                 "-o", next});
            ASSERT_EQ(run.code, cli_exit::kOk) << run.err;
            at = next;
        }
        const Image singles = readBytes(at);
        SaveEditor chained;
        chained.catalogue().setDataRoot(root().path());
        ASSERT_EQ(chained.parse(singles), 1);
        // The quantities always agree, whether or not the bytes do.
        for (int row = 0; row < goods.size(); ++row)
            EXPECT_EQ(chained.save().itemList().ListAt(row).y, goods.ListAt(row).y) << row;
        const bool same = batch.save().JoinSave() == singles;
        // Identical bytes are required only where no units were reused.
        if (!reuse) {
            std::string rows;
            for (const auto& [row, kind] : picked) {
                rows += ' ';
                rows += std::to_string(kind);
            }
            EXPECT_TRUE(same) << "quantity " << quantity << ", kinds" << rows << ", sizes "
                              << batch.save().JoinSave().size() << " " << singles.size();
        }
        sameBytes += same ? 1 : 0;
        reusing += reuse ? 1 : 0;
        // One `count` run naming every kind is one pass as well: the same bytes always.
        std::vector<std::string> once{"count", saveFile("in.sav", input)};
        for (const auto& [row, kind] : picked)
            once.push_back(std::to_string(kind) + "=" + std::to_string(quantity));
        once.insert(once.end(), {"-o", folder("once.sav")});
        const CliRun onePass = this->run(once);
        ASSERT_EQ(onePass.code, cli_exit::kOk) << onePass.err;
        EXPECT_EQ(readBytes(folder("once.sav")), batch.save().JoinSave());
        // One undo takes the whole batch back (a batch of the quantities there makes none).
        EXPECT_LE(batch.history().steps(), 1U);
        if (batch.history().canUndo()) {
            ASSERT_TRUE(batch.undo());
        }
        // Undoing that single step brings back the exact input bytes.
        EXPECT_EQ(batch.save().JoinSave(), input);
        EXPECT_FALSE(batch.history().canUndo());
    }
    // More than 8 of the 24 seeds must give identical bytes, so that the no-reuse path is really
    // exercised.
    EXPECT_GT(sameBytes, 8);
    // Seeds without reuse were required to match above. This sum therefore also proves that every
    // reusing seed gives different bytes: no seed is both identical and reusing.
    EXPECT_EQ(sameBytes + reusing, 24) << "bytes differ only where units were reused";
}

}  // namespace
