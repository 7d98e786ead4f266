// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include "save/save_fixture.h"

namespace {

using Image = std::vector<unsigned char>;

std::vector<ItemRef> refs(const SaveFile& save) {
    std::vector<ItemRef> out;
    for (int r = 0; r < save.TableCount(layout::kItemRefTable); ++r)
        out.push_back(save.itemRefAt(r));
    return out;
}

std::vector<std::int32_t> itemIds(const SaveFile& save) {
    std::vector<std::int32_t> out;
    for (int r = 0; r < save.TableCount(layout::kItemTable); ++r) out.push_back(save.itemAt(r).id);
    return out;
}

// Swords 3, 9 and 4 with a reference and a bag slot each, two potions, and a coat
// 6 whose reference the file holds marked.
SaveBuilder armoury() {
    return SaveBuilder()
        .item(CItem::fresh(3, kinds::kSword))
        .unit(20, kinds::kPotion)
        .item(CItem::fresh(9, kinds::kSword))
        .item(CItem::fresh(4, kinds::kSword))
        .unit(21, kinds::kPotion)
        .itemRef({kinds::kSword, 3})
        .itemRef({kinds::kSword, 9})
        .itemRef({kinds::kSword, 4})
        .bagSlot(0, {kinds::kSword, 3, 1})
        .bagSlot(1, {kinds::kPotion, -1, 2})
        .bagSlot(2, {kinds::kSword, 9, 1})
        .bagSlot(3, {kinds::kSword, 4, 1})
        .bagSlot(998, {kinds::kSword, 9, 1});
}

struct RemoveCase {
    const char* name;
    std::vector<int> rows;  // of table 1
    int removed;
    std::vector<std::int32_t> ids;  // table 1 after
    std::vector<ItemRef> refs;      // table 3 after
    std::vector<int> emptiedSlots;  // bag slots that became {-1, -1, 0}
};

void PrintTo(const RemoveCase& c, std::ostream* os) { *os << c.name; }

class RemoveItems : public testing::TestWithParam<RemoveCase> {};

TEST_P(RemoveItems, TakesItemReferencesAndBagSlots) {
    const RemoveCase& c = GetParam();
    SaveFixture f;
    ASSERT_EQ(f.parse(armoury().build()), 1);
    std::vector<BagSlot> bag;
    for (int slot = 0; slot < layout::kBagSlots; ++slot) bag.push_back(f.save.bagSlot(slot));

    EXPECT_EQ(f.save.RemoveItems(c.rows), c.removed);
    EXPECT_EQ(itemIds(f.save), c.ids);
    EXPECT_EQ(refs(f.save), c.refs);
    for (int slot = 0; slot < layout::kBagSlots; ++slot) {
        const bool emptied =
            std::find(c.emptiedSlots.begin(), c.emptiedSlots.end(), slot) != c.emptiedSlots.end();
        const BagSlot expected =
            emptied ? BagSlot{layout::kEmptyBagKind, -1, 0} : bag[static_cast<size_t>(slot)];
        EXPECT_EQ(f.save.bagSlot(slot), expected) << slot;
    }
    if (c.removed == 0) return;
    // The lists and the id map follow the tables.
    EXPECT_EQ(f.save.equipList().size(),
              static_cast<int>(std::count_if(c.ids.begin(), c.ids.end(),
                                             [](std::int32_t id) { return id < 20; })));
    for (int row = 0; row < f.save.TableCount(layout::kItemTable); ++row)
        EXPECT_EQ(f.save.idRow(f.save.itemAt(row).id), row);
    EXPECT_EQ(f.save.maxItemId(), *std::max_element(c.ids.begin(), c.ids.end()));
}

// The builder puts the potions' references first.
constexpr ItemRef kP20{kinds::kPotion, 20};
constexpr ItemRef kP21{kinds::kPotion, 21};
constexpr ItemRef kS3{kinds::kSword, 3};
constexpr ItemRef kS9{kinds::kSword, 9};
constexpr ItemRef kS4{kinds::kSword, 4};
const std::vector<ItemRef> kAllRefs{kP20, kP21, kS3, kS9, kS4};

INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveItems,
    testing::Values(RemoveCase{"FirstSword", {0}, 1, {20, 9, 4, 21}, {kP20, kP21, kS9, kS4}, {0}},
                    // Slot 998 is outside the slots the edits touch, as for quantities.
                    RemoveCase{"MiddleSword", {2}, 1, {3, 20, 4, 21}, {kP20, kP21, kS3, kS4}, {2}},
                    RemoveCase{
                        "AllSwordsInAnyOrder", {3, 0, 2}, 3, {20, 21}, {kP20, kP21}, {0, 2, 3}},
                    // A unit of goods goes only with its quantity: nothing changes.
                    RemoveCase{"GoodsRefused", {0, 1}, 0, {3, 20, 9, 4, 21}, kAllRefs, {}},
                    RemoveCase{"RowOutsideRefused", {2, 5}, 0, {3, 20, 9, 4, 21}, kAllRefs, {}},
                    RemoveCase{"NoRows", {}, 0, {3, 20, 9, 4, 21}, kAllRefs, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Records the file held marked go with the first removal, as with ApplyItemCounts;
// a second record with the same id keeps the references they share.
TEST(RemoveItemsMarked, DropsMarkedRecordsAndKeepsSharedIds) {
    SaveFixture f;
    const Image image = armoury()
                            .item(CItem::fresh(30, -1))
                            .itemRef({-1, 30})
                            .item(CItem::fresh(9, kinds::kCoat))
                            .build();
    ASSERT_EQ(f.parse(image), 1);
    ASSERT_EQ(f.save.TableCount(layout::kItemTable), 7);
    ASSERT_EQ(f.save.RemoveItems(std::vector<int>{2}), 1);
    EXPECT_EQ(itemIds(f.save), (std::vector<std::int32_t>{3, 20, 4, 21, 9}));
    EXPECT_EQ(f.save.itemAt(4).kind, kinds::kCoat);
    EXPECT_EQ(refs(f.save), kAllRefs);
    EXPECT_EQ(f.save.bagSlot(2), (BagSlot{kinds::kSword, 9, 1}));
}

}  // namespace
