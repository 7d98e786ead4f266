// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "save/reference_apply_counts.h"
#include "save/save_fixture.h"

namespace {

// A save with the faults real saves have: shared and unknown ids, ids past the
// id array and near the end of 32 bits, references without items or naming an
// item of another kind, kinds the catalogue lacks, records already marked, bag
// slots that carry an item id.
reference::Save randomSave(std::mt19937& random) {
    const std::vector<int> pool{kinds::kPotion, kinds::kOre,   kinds::kHerb, kinds::kHide,
                                kinds::kTonic,  kinds::kSword, 999,          -1};
    const std::vector<std::int32_t> farIds{
        SaveFile::kMaxItemId, SaveFile::kMaxItemId + 1, 300000, -5, INT32_MAX - 2, INT32_MAX};
    auto pick = [&](const auto& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
    };
    auto chance = [&](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };
    // Some saves hold an id at the very end of 32 bits, so raising runs out of ids.
    const int farPercent = chance(30) ? 15 : 0;
    reference::Save save;
    const int items = std::uniform_int_distribution<int>(0, 60)(random);
    for (int i = 0; i < items; ++i) {
        std::int32_t id = chance(85) ? i + 1 : std::uniform_int_distribution<int>(-2, 70)(random);
        if (chance(farPercent)) id = pick(farIds);
        const int kind = pick(pool);
        save.items.push_back(CItem::fresh(id, kind));
        if (chance(90)) save.refs.push_back({chance(90) ? kind : pick(pool), id});
    }
    const int extras = std::uniform_int_distribution<int>(0, 6)(random);
    for (int i = 0; i < extras; ++i) {
        const std::int32_t id =
            chance(farPercent) ? pick(farIds) : std::uniform_int_distribution<int>(-1, 90)(random);
        save.refs.push_back({pick(pool), id});
    }
    std::shuffle(save.refs.begin(), save.refs.end(), random);
    for (BagSlot& slot : save.bag) {
        if (chance(97)) continue;
        slot = BagSlot{pick(pool),
                       chance(50) ? -1 : std::uniform_int_distribution<int>(0, 90)(random), 3};
    }
    if (chance(20))
        for (int s = 0; s < 998; ++s) save.bag[static_cast<std::size_t>(s)] = {kinds::kSword, 1, 1};
    save.bagSlotCount = 17;
    return save;
}

std::vector<unsigned char> imageOf(const reference::Save& save) {
    SaveBuilder builder;
    for (const CItem& item : save.items) builder.item(item);
    for (const ItemRef& ref : save.refs) builder.itemRef(ref);
    for (int s = 0; s < layout::kBagSlots; ++s)
        builder.bagSlot(s, save.bag[static_cast<std::size_t>(s)]);
    builder.headerInt(layout::bagSlotCountOffset(shiftsFor(0)), save.bagSlotCount);
    return builder.table0(1).soul({1, 2}).trailing({5, 6}).build();
}

// The loaded save holds what the reference holds, record for record.
void expectSame(const SaveFile& save, const reference::Save& expected) {
    ASSERT_EQ(save.TableCount(1), static_cast<int>(expected.items.size()));
    for (int r = 0; r < save.TableCount(1); ++r)
        ASSERT_EQ(save.itemAt(r), expected.items[static_cast<std::size_t>(r)]) << r;
    ASSERT_EQ(save.TableCount(3), static_cast<int>(expected.refs.size()));
    for (int r = 0; r < save.TableCount(3); ++r)
        ASSERT_EQ(save.itemRefAt(r), expected.refs[static_cast<std::size_t>(r)]) << r;
    for (int s = 0; s < layout::kBagSlots; ++s)
        ASSERT_EQ(save.bagSlot(s), expected.bag[static_cast<std::size_t>(s)]) << s;
    EXPECT_EQ(save.headerInt(layout::bagSlotCountOffset(save.shifts())), expected.bagSlotCount);
}

std::vector<int> equipmentRows(const SaveFile& save) {
    std::vector<int> rows;
    for (int i = 0; i < save.equipList().size(); ++i) rows.push_back(save.equipList().rowAt(i));
    return rows;
}

TEST(ApplyItemCountsReference, MatchesThePlainStepsOnRandomSaves) {
    SaveFixture f;
    std::mt19937 random(20240611);
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        reference::Save expected = randomSave(random);
        ASSERT_EQ(f.parse(imageOf(expected)), 1);

        std::vector<std::pair<int, std::int32_t>> list;
        for (int kind : kinds::kGoods) {
            std::int32_t y = f.listed(kind);
            if (std::uniform_int_distribution<int>(0, 99)(random) < 60)
                y = std::uniform_int_distribution<int>(-1, 9)(random);
            f.setQuantity(kind, y);
            list.emplace_back(kind, y);
        }
        const int result = reference::ApplyCounts(expected).run(list);
        refused += result != reference::kDone;
        SCOPED_TRACE(round);
        ASSERT_EQ(f.applyCounts(), result);
        expectSame(f.save, expected);
        // The lists show what is now in table 3.
        for (int kind : kinds::kGoods) {
            int units = 0;
            for (const ItemRef& ref : expected.refs) units += ref.kind == kind;
            ASSERT_EQ(f.listed(kind), units) << kind;
        }
        // The equipment list is what a rebuild from the tables would make.
        const std::vector<int> equipment = equipmentRows(f.save);
        f.save.RebuildLists();
        ASSERT_EQ(equipmentRows(f.save), equipment);
    }
    // The far ids make some changes run out of ids: both sides must refuse alike.
    EXPECT_GT(refused, 0);
}

// An item replaced in place between two applies (as the item dialog does) may
// cross between goods and equipment without a rebuild; the next apply must still
// leave the equipment list as a rebuild would.
TEST(ApplyItemCountsReference, ItemsReplacedInPlaceBeforeAnApplyAreListedByTheirKind) {
    SaveFixture f;
    std::mt19937 random(20250811);
    const std::vector<int> replacements{kinds::kPotion, kinds::kSword, kinds::kFarGoods, 5000, -1};
    for (int round = 0; round < 200; ++round) {
        reference::Save expected = randomSave(random);
        ASSERT_EQ(f.parse(imageOf(expected)), 1);
        if (!expected.items.empty()) {
            const auto row =
                std::uniform_int_distribution<std::size_t>(0, expected.items.size() - 1)(random);
            CItem& item = expected.items[row];
            item.kind = replacements[std::uniform_int_distribution<std::size_t>(
                0, replacements.size() - 1)(random)];
            f.save.setItemAt(static_cast<int>(row), item);
        }
        // Raising only: no row of table 1 moves unless the file had marked ones.
        std::vector<std::pair<int, std::int32_t>> list;
        for (int kind : kinds::kGoods) {
            const std::int32_t y =
                f.listed(kind) + std::uniform_int_distribution<int>(0, 2)(random);
            f.setQuantity(kind, y);
            list.emplace_back(kind, y);
        }
        const int result = reference::ApplyCounts(expected).run(list);
        SCOPED_TRACE(round);
        ASSERT_EQ(f.applyCounts(), result);
        expectSame(f.save, expected);
        const std::vector<int> equipment = equipmentRows(f.save);
        f.save.RebuildLists();
        ASSERT_EQ(equipmentRows(f.save), equipment);
    }
}

TEST(AddItemReference, MatchesThePlainStepsOnRandomSaves) {
    SaveFixture f;
    std::mt19937 random(20250302);
    int refused = 0;
    for (int round = 0; round < 200; ++round) {
        reference::Save expected = randomSave(random);
        ASSERT_EQ(f.parse(imageOf(expected)), 1);
        CItem record = CItem::fresh(0, kinds::kSword);
        record.slotCount = 1;
        record.attrSlots[0] = {0, 3, 9, 0, 0};
        const int result = reference::addItem(expected, record);
        refused += result != reference::kDone;
        SCOPED_TRACE(round);
        ASSERT_EQ(f.save.AddItem(record), result);
        expectSame(f.save, expected);
    }
    EXPECT_GT(refused, 0);
}

// The id map and the largest id live with the open save and follow every edit:
// many edits of every sort on one open save, each checked against the plain steps
// (which walk the tables afresh every time), so a map left stale by any of them
// shows at the next apply, add or look-up.
TEST(EditSequenceReference, ManyEditsOnOneOpenSaveMatchThePlainSteps) {
    SaveFixture f;
    std::mt19937 random(20261217);
    const auto below = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const std::vector<int> kindsToSet{kinds::kPotion, kinds::kSword, kinds::kOre, -1, 999};
    const std::vector<std::int32_t> idsToSet{1, 2, 7, 70, -3, SaveFile::kMaxItemId + 1, 300000};
    for (int round = 0; round < 60; ++round) {
        reference::Save expected = randomSave(random);
        ASSERT_EQ(f.parse(imageOf(expected)), 1);
        for (int step = 0; step < 25; ++step) {
            SCOPED_TRACE(testing::Message() << "round " << round << " step " << step);
            const std::size_t what = below(5);
            if (what == 0 || what == 1) {
                std::vector<std::pair<int, std::int32_t>> list;
                for (int kind : kinds::kGoods) {
                    std::int32_t y = f.listed(kind);
                    if (below(100) < 40) y = std::max(0, y + static_cast<int>(below(7)) - 3);
                    f.setQuantity(kind, y);
                    list.emplace_back(kind, y);
                }
                ASSERT_EQ(f.applyCounts(), reference::ApplyCounts(expected).run(list));
            } else if (what == 2) {
                const CItem record = CItem::fresh(0, kinds::kSword);
                ASSERT_EQ(f.save.AddItem(record), reference::addItem(expected, record));
            } else if (what == 3 && !expected.items.empty()) {
                // An item replaced in place, its id or kind changed (a marked kind too).
                const std::size_t row = below(expected.items.size());
                CItem& item = expected.items[row];
                if (below(2) == 0) {
                    item.id = idsToSet[below(idsToSet.size())];
                } else {
                    item.kind = kindsToSet[below(kindsToSet.size())];
                }
                f.save.setItemAt(static_cast<int>(row), item);
            } else if (what == 4 && !expected.items.empty()) {
                const std::size_t row = below(expected.items.size());
                expected.items.erase(expected.items.begin() + static_cast<std::ptrdiff_t>(row));
                ASSERT_EQ(f.save.removeRecord(1, static_cast<int>(row)), 1);
            }
            expectSame(f.save, expected);
            // Every id answers its last row, and the largest id is the table's.
            std::map<std::int32_t, int> lastRow;
            std::int32_t largest = 0;
            for (std::size_t r = 0; r < expected.items.size(); ++r) {
                lastRow[expected.items[r].id] = static_cast<int>(r);
                largest = std::max(largest, expected.items[r].id);
            }
            for (const auto& [id, row] : lastRow) ASSERT_EQ(f.save.idRow(id), row) << id;
            ASSERT_EQ(f.save.maxItemId(), largest);
            for (const std::int32_t id : idsToSet) {
                if (lastRow.count(id) == 0) {
                    ASSERT_EQ(f.save.idRow(id), SaveFile::kNoRow) << id;
                }
            }
        }
    }
}

}  // namespace
