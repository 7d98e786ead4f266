// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "edit/list_cell_number.h"
#include "edit/save_editor.h"
#include "save/save_fixture.h"

// A wanted quantity is bounded once, by the model: below 0 is 0, above the largest
// is the largest, and what reaches the quantity pass is that value, never a number
// written into the goods list. A cell's text is a quantity only when it is digits.

namespace {

using namespace kinds;

constexpr std::int64_t kMax = SaveFile::kMaxQuantity;
constexpr std::int64_t kHad = 2;  // the ore of the save below

std::vector<unsigned char> twoOre() {
    SaveBuilder builder;
    builder.unit(10, kOre).unit(11, kOre).bagSlot(0, {kOre, -1, 2});
    return builder.build();
}

struct BoundCase {
    const char* name;
    std::int64_t wanted;
    std::int64_t growth;  // units the model says the edit adds
    EditResult result;
    int ore;  // units of ore afterwards
};

const BoundCase kBoundCases[] = {
    {"Lowest", std::numeric_limits<std::int64_t>::min(), -kHad, EditResult::done(1), 0},
    {"Negative", -1, -kHad, EditResult::done(1), 0},
    {"Zero", 0, -kHad, EditResult::done(1), 0},
    {"AsItWas", kHad, 0, EditResult::unchanged(), 2},
    {"One", 1, -1, EditResult::done(1), 1},
    {"Five", 5, 3, EditResult::done(1), 5},
    // The largest quantity is taken as it is; anything above it is the largest.
    {"Largest", kMax, kMax - kHad, EditResult::done(1), static_cast<int>(kMax)},
    {"AboveTheLargest", kMax + 1, kMax - kHad, EditResult::done(1), static_cast<int>(kMax)},
    {"Highest", std::numeric_limits<std::int64_t>::max(), kMax - kHad, EditResult::done(1),
     static_cast<int>(kMax)},
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class QuantityBounds : public testing::TestWithParam<BoundCase> {};

TEST_P(QuantityBounds, AreClampedOnceByTheModel) {
    const BoundCase& c = GetParam();
    TempDataRoot root;
    for (int variant : {0, 1}) root.writeList(variant, 0, "ItemDataList.dat", testItemList());
    SaveEditor editor;
    editor.catalogue().setDataRoot(root.path());
    ASSERT_EQ(editor.parse(twoOre()), 1);
    int ore = -1;
    for (int i = 0; i < editor.save().itemList().size(); ++i)
        if (editor.save().itemList().kindAt(i) == kOre) ore = i;
    ASSERT_GE(ore, 0);

    EXPECT_EQ(editor.quantityGrowth(ore, c.wanted), c.growth);
    const EditResult result = editor.setGoodsQuantity(ore, c.wanted);
    EXPECT_EQ(result.outcome, c.result.outcome);
    EXPECT_EQ(result.count, c.result.count);
    EXPECT_EQ(result.reason, c.result.reason);
    EXPECT_EQ(editor.save().itemCounts()[kOre].y, c.ore);
    EXPECT_EQ(editor.save().itemList().ListAt(ore).y, c.ore) << "the list follows the tables";

    // The pass given the clamped value makes the same save as the model.
    SaveFixture plain;
    ASSERT_EQ(plain.parse(twoOre()), 1);
    plain.setQuantity(kOre, c.wanted);
    plain.applyCounts();
    EXPECT_EQ(plain.save.JoinSave(), editor.save().JoinSave());
}

INSTANTIATE_TEST_SUITE_P(Goods, QuantityBounds, testing::ValuesIn(kBoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuantityPass, RefusesAKindTheGoodsListDoesNotHold) {
    SaveFixture f;
    ASSERT_EQ(f.parse(twoOre()), 1);
    const std::vector<unsigned char> before = f.save.JoinSave();
    for (const int kind : {kSword, -1, kItemCountKinds}) {
        const KindCount change{kind, GoodsCount::clamp(3)};
        EXPECT_EQ(f.save.ApplyItemCounts({&change, 1}), 0) << kind;
        EXPECT_EQ(f.save.JoinSave(), before) << kind;
    }
    // The last count asked for a kind is the one made true.
    const KindCount twice[] = {{kOre, GoodsCount::clamp(7)}, {kOre, GoodsCount::clamp(1)}};
    EXPECT_EQ(f.save.ApplyItemCounts(twice), 1);
    EXPECT_EQ(f.listed(kOre), 1);
}

struct DigitsCase {
    const char* text;
    std::optional<std::int64_t> read;
};

const DigitsCase kDigitsCases[] = {
    {"0", 0},
    {"007", 7},
    {"262139", 262139},
    {"99999999999999999999999", cell_number::kDigitsLimit},
    {"", std::nullopt},
    {"-1", std::nullopt},
    {"+4", std::nullopt},
    {" 4", std::nullopt},
    {"4 ", std::nullopt},
    {"12a", std::nullopt},
    {"x", std::nullopt},
    {"１", std::nullopt},  // a full-width digit is not one of ours
};

void PrintTo(const DigitsCase& c, std::ostream* os) { *os << "'" << c.text << "'"; }

class CellDigits : public testing::TestWithParam<DigitsCase> {};

TEST_P(CellDigits, OnlyDigitsAreACount) {
    EXPECT_EQ(cell_number::parseDigits(GetParam().text), GetParam().read)
        << "'" << GetParam().text << "'";
}

INSTANTIATE_TEST_SUITE_P(Texts, CellDigits, testing::ValuesIn(kDigitsCases));

}  // namespace
