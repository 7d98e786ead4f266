// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "edit/basic_page_logic.h"
#include "edit/save_editor.h"
#include "save/binary_access.h"
#include "save/save_fixture.h"

// One number for many rows: a batch of goods quantities is one pass and one step, the
// same as the single edits it stands for where they can agree; soul counts for many
// rows are one step; 全部升到 raises and never lowers.

namespace {

using namespace kinds;
using Image = std::vector<unsigned char>;

// Every goods kind of the catalogue with some units, two swords, four souls.
Image stockedSave(std::uint32_t seed) {
    std::mt19937 random(seed);
    SaveBuilder builder;
    std::int32_t id = 1;
    for (const int kind : {kSword, kCoat}) {
        builder.item({id, kind}).itemRef({kind, id}).bagSlot(id - 1, {kind, id, 1});
        ++id;
    }
    int slot = 2;
    for (const int kind : kGoods) {
        const int units = static_cast<int>(random() % 4);
        for (int u = 0; u < units; ++u, ++id) builder.item({id, kind}).itemRef({kind, id});
        if (units > 0) builder.bagSlot(slot++, {kind, -1, units});
    }
    for (int s = 0; s < 4; ++s) builder.soul({3 + s, 10 * s});
    return builder.build();
}

struct Loaded {
    TempDataRoot root;
    SaveEditor editor;
    explicit Loaded(const Image& image) {
        for (int variant : {0, 1}) root.writeList(variant, 0, "ItemDataList.dat", testItemList());
        editor.catalogue().setDataRoot(root.path());
        EXPECT_EQ(editor.parse(image), 1);
    }
};

// Rows picked by a mask over the goods list, in list order.
std::vector<int> pickedRows(int rows, unsigned mask) {
    std::vector<int> picked;
    for (int r = 0; r < rows; ++r)
        if ((mask >> r) & 1U) picked.push_back(r);
    return picked;
}

// Random batches: some rows of the goods list, all to one quantity. Raising only,
// the batch must equal the single edits in list order byte for byte; lowering too,
// freed units are reused by later kinds inside one pass, so only the quantities
// and the history agree.
TEST(GoodsBatch, OnePassOneStepAndTheSingleEditsInListOrder) {
    int compared = 0;
    int equalBytes = 0;
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const Image image = stockedSave(seed);
        Loaded batch(image);
        Loaded single(image);
        const int rows = batch.editor.save().itemList().size();
        ASSERT_EQ(rows, static_cast<int>(kGoods.size()));
        std::mt19937 random(seed * 7919U);
        const std::vector<int> picked =
            pickedRows(rows, 1U + random() % ((1U << static_cast<unsigned>(rows)) - 1U));
        const std::int32_t quantity = static_cast<std::int32_t>(random() % 6);

        std::vector<GoodsQuantity> quantities;
        bool lowers = false;
        for (const int row : picked) {
            quantities.push_back({row, quantity});
            lowers = lowers || batch.editor.save().itemList().ListAt(row).y > quantity;
        }
        ASSERT_TRUE(batch.editor.setGoodsQuantities(quantities).ok());
        for (const int row : picked)
            ASSERT_TRUE(single.editor.setGoodsQuantity(row, quantity).ok());

        for (int r = 0; r < rows; ++r) {
            EXPECT_EQ(batch.editor.save().itemList().ListAt(r).y,
                      single.editor.save().itemList().ListAt(r).y)
                << "row " << r;
        }
        const bool same = batch.editor.save().JoinSave() == single.editor.save().JoinSave();
        if (!lowers) {
            EXPECT_TRUE(same) << "a batch that only raises writes what the single edits write";
            ++compared;
        }
        equalBytes += same ? 1 : 0;

        // The batch is one step; undoing it gives the save back byte for byte.
        EXPECT_LE(batch.editor.history().steps(), 1U);
        if (batch.editor.history().canUndo()) {
            EXPECT_EQ(batch.editor.history().undoName(), EditStep::Quantity);
            ASSERT_TRUE(batch.editor.undo());
        }
        EXPECT_FALSE(batch.editor.history().canUndo());
        EXPECT_EQ(batch.editor.save().JoinSave(), image);
        ASSERT_TRUE(batch.editor.redo() || !batch.editor.history().canRedo());
    }
    EXPECT_GT(compared, 5) << "enough raising batches to mean something";
    EXPECT_GT(equalBytes, compared - 1);
}

struct SoulCase {
    const char* name;
    std::vector<int> rows;
    std::int32_t value;
    EditResult::Outcome outcome;
    int count;
    int first = 0, last = -1;  // the rows told as changed
};

void PrintTo(const SoulCase& c, std::ostream* os) { *os << c.name; }

class SoulBatch : public testing::TestWithParam<SoulCase> {};

TEST_P(SoulBatch, OneStepForEveryRowOrNothing) {
    const SoulCase& c = GetParam();
    const Image image = stockedSave(3);
    Loaded loaded(image);
    std::vector<EditChange> told;
    loaded.editor.addListener([&told](const EditChange& change) { told.push_back(change); });
    const EditResult result = loaded.editor.setSoulValues(c.rows, c.value);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.count, c.count);
    if (c.outcome != EditResult::Outcome::Done) {
        EXPECT_EQ(loaded.editor.save().JoinSave(), image);
        EXPECT_FALSE(loaded.editor.history().canUndo());
        EXPECT_TRUE(told.empty());
        EXPECT_EQ(result.reason != nullptr, c.outcome == EditResult::Outcome::Refused);
        return;
    }
    for (const int row : c.rows) EXPECT_EQ(loaded.editor.save().soulAt(row).soulValue, c.value);
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(told[0].part, EditPart::Souls);
    EXPECT_EQ(told[0].firstRow, c.first);
    EXPECT_EQ(told[0].lastRow, c.last);
    EXPECT_EQ(loaded.editor.history().steps(), 1U);
    EXPECT_EQ(loaded.editor.history().undoName(), EditStep::SoulCount);
    ASSERT_TRUE(loaded.editor.undo());
    EXPECT_EQ(loaded.editor.save().JoinSave(), image);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SoulBatch,
    testing::Values(SoulCase{"ThreeRows", {0, 2, 3}, 77, EditResult::Outcome::Done, 3, 0, 3},
                    // Row 0 holds 0 already: the other changes, and is told alone.
                    SoulCase{"OneAlreadyThere", {0, 1}, 0, EditResult::Outcome::Done, 1, 1, 1},
                    SoulCase{"AllAlreadyThere", {1}, 10, EditResult::Outcome::Unchanged, 0},
                    SoulCase{"ARowPastTheTable", {0, 4}, 5, EditResult::Outcome::Refused, 0},
                    SoulCase{"ANegativeRow", {-1, 2}, 5, EditResult::Outcome::Refused, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct RaiseCase {
    const char* name;
    std::vector<std::int32_t> levels;  // of the rows handed over
    std::int32_t level;
    std::vector<std::int32_t> after;
    int raised;
};

void PrintTo(const RaiseCase& c, std::ostream* os) { *os << c.name; }

class RaiseSkills : public testing::TestWithParam<RaiseCase> {};

TEST_P(RaiseSkills, LowerLevelsRiseAndHigherOnesStay) {
    const RaiseCase& c = GetParam();
    std::vector<unsigned char> header(64, 0);
    std::vector<basic_page::SkillRow> rows;
    for (std::size_t i = 0; i < c.levels.size(); ++i) {
        basic_page::SkillRow row;
        row.row.offset1 = static_cast<std::int32_t>(4 * i);
        binary::writeInt32(header, 4 * i, c.levels[i]);
        rows.push_back(row);
    }
    // A row whose word lies past the header is skipped, never written.
    basic_page::SkillRow outside;
    outside.row.offset1 = 62;
    rows.push_back(outside);
    const std::vector<unsigned char> tail(header.begin() + 48, header.end());

    GameCatalogue catalogue;
    const BasicPageLogic logic(catalogue);
    EXPECT_EQ(logic.raiseSkills(header, rows, c.level), c.raised);
    for (std::size_t i = 0; i < c.after.size(); ++i) {
        std::int32_t now = 0;
        ASSERT_TRUE(binary::readInt32(header, 4 * i, now));
        EXPECT_EQ(now, c.after[i]) << "row " << i;
    }
    EXPECT_EQ(std::vector<unsigned char>(header.begin() + 48, header.end()), tail);
}

INSTANTIATE_TEST_SUITE_P(Cases, RaiseSkills,
                         testing::Values(RaiseCase{"AllBelow", {1, 2, 3}, 9, {9, 9, 9}, 3},
                                         RaiseCase{"SomeHigherStay", {1, 12, 9}, 9, {9, 12, 9}, 1},
                                         RaiseCase{"ToZeroRaisesNothing", {0, 5}, 0, {0, 5}, 0},
                                         RaiseCase{"NegativeLevelsRise", {-4}, 1, {1}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
