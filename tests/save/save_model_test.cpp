// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "save/binary_access.h"
#include "save/save_fixture.h"

namespace {

using Image = std::vector<unsigned char>;

// A parsed table has capacity equal to its count. The first append grows it to 1024, and it stays
// at 1024 until the 1025th record grows it to 2048. appendItem answers with the new count.
TEST(AppendRecords, CapacityGrowsInStepsOf1024) {
    SaveFixture f;
    SaveBuilder builder;
    for (int id = 1; id <= 3; ++id) builder.item(CItem::fresh(id, kinds::kSword));
    ASSERT_EQ(f.parse(builder.build()), 1);
    EXPECT_EQ(f.save.capacity(1), 3);

    EXPECT_EQ(f.save.appendItem(CItem::fresh(4, kinds::kSword)), 4);
    EXPECT_EQ(f.save.capacity(1), 1024);
    EXPECT_EQ(f.save.TableCount(1), 4);
    // The append writes the new count into the header's directory as well.
    EXPECT_EQ(f.save.headerInt(layout::tableCountOffset(f.save.shifts(), 1)), 4);
    while (f.save.TableCount(1) < 1024) f.save.appendItem(CItem::fresh(9, kinds::kSword));
    EXPECT_EQ(f.save.capacity(1), 1024);
    EXPECT_EQ(f.save.appendItem(CItem::fresh(10, kinds::kSword)), 1025);
    EXPECT_EQ(f.save.capacity(1), 2048);
    // The records already there moved with the array.
    EXPECT_EQ(f.save.itemAt(2), CItem::fresh(3, kinds::kSword));
    EXPECT_EQ(f.save.itemAt(1024), CItem::fresh(10, kinds::kSword));
}

// An empty table also gets a full step of 1024 on its first append. 2000 records appended at once
// round up to the next multiple, 2048.
TEST(AppendRecords, EmptyTableGetsAFullStepAndManyRecordsRoundUp) {
    SaveFixture f;
    ASSERT_EQ(f.parse(SaveBuilder().build()), 1);
    EXPECT_EQ(f.save.appendSoul({1, 2}), 1);
    EXPECT_EQ(f.save.capacity(4), 1024);
    const Image records(8 * 2000, 7);
    EXPECT_EQ(f.save.AppendRecords(2, records, 2000), 2000);
    EXPECT_EQ(f.save.capacity(2), 2048);
    // Too few bytes for the count, a negative count, an unknown table: refused.
    EXPECT_EQ(f.save.AppendRecords(2, records, 2001), 2000);
    EXPECT_EQ(f.save.AppendRecords(2, records, -1), 2000);
    // Only tables 0 to 4 exist; table 5 answers 0.
    EXPECT_EQ(f.save.AppendRecords(5, records, 1), 0);
}

// Before any parse each edit answers 0, reads give nullopt, 0 or an empty image, and bag slots
// throw out_of_range.
TEST(SaveModel, WithoutASaveNothingChanges) {
    SaveFixture f;
    EXPECT_EQ(f.save.appendSoul({1, 1}), 0);
    EXPECT_EQ(f.save.AddItem(CItem::fresh(0, kinds::kSword)), 0);
    EXPECT_EQ(f.applyCounts(), 0);
    EXPECT_EQ(f.save.removeRecord(4, 0), 0);
    EXPECT_EQ(f.save.setHeaderInt(0, 1), 0);
    EXPECT_EQ(f.save.headerInt(0), std::nullopt);
    EXPECT_EQ(f.save.TableCount(1), 0);
    EXPECT_THROW(f.save.bagSlot(0), std::out_of_range);
    EXPECT_TRUE(f.save.JoinSave().empty());
    // The lists still offer every stackable catalogue item, at quantity 0.
    f.catalogue.load(0, 0);
    // The catalogue has to be loaded by hand here, since no parse has loaded one. The 5 rows are
    // the goods 5, 7, 10, 20 and 30; 1500 is left out.
    EXPECT_EQ(f.save.RebuildLists(), 5);
    EXPECT_EQ(f.save.equipList().size(), 0);
    EXPECT_EQ(f.listed(kinds::kHerb), 0);
}

// setHeaderInt accepts a 4-byte write only if it lies wholly inside the header and touches no
// directory field. HeaderSize() - 4 fits, one byte later does not, and SIZE_MAX - 1 is refused
// without wrapping.
TEST(SaveModel, HeaderIntIsCheckedAndSparesTheDirectory) {
    SaveFixture f;
    ASSERT_EQ(f.parse(SaveBuilder(1).probe(150).soul({1, 1}).build()), 1);
    const layout::Shifts s = f.save.shifts();
    EXPECT_EQ(f.save.setHeaderInt(layout::kMoney, -5), 1);
    EXPECT_EQ(f.save.headerInt(layout::kMoney), -5);
    const std::size_t last = f.save.HeaderSize() - 4;
    EXPECT_EQ(f.save.setHeaderInt(last, 8), 1);
    EXPECT_EQ(f.save.setHeaderInt(last + 1, 8), 0);
    EXPECT_EQ(f.save.headerInt(last + 1), std::nullopt);
    EXPECT_EQ(f.save.headerInt(SIZE_MAX - 1), std::nullopt);
    // Each offset overlaps a table count or the tail word count by at least one byte. That is why
    // each is refused and table 4 still counts 1 afterwards.
    for (std::size_t offset : {layout::tableCountOffset(s, 0) - 3, layout::tableCountOffset(s, 4),
                               layout::tailWordCountOffset(s) + 2}) {
        EXPECT_EQ(f.save.setHeaderInt(offset, 1000), 0) << offset;
    }
    EXPECT_EQ(f.save.TableCount(4), 1);
    // Ending just before the first table count, this write touches no directory byte.
    EXPECT_EQ(f.save.setHeaderInt(layout::tableCountOffset(s, 0) - 4, 1), 1);
}

TEST(SaveModel, ListsSplitEquipmentAndGoods) {
    SaveFixture f;
    const Image image = SaveBuilder()
                            .unit(1, kinds::kSword)
                            .unit(2, kinds::kPotion)
                            .unit(3, kinds::kPotion)
                            .unit(4, kinds::kCoat)
                            .unit(5, kinds::kHide)
                            .unit(6, 999)  // not in the catalogue
                            .unit(7, kinds::kFarGoods)
                            .itemRef({-1, 8})
                            .itemRef({1000, 8})
                            .build();
    // Seven units go in, plus two references with kinds -1 and 1000.
    ASSERT_EQ(f.parse(image), 1);
    // Goods of the catalogue in its order, owned or not; 1500 has no count entry.
    ASSERT_EQ(f.save.itemList().size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f.save.itemList().kindAt(i), kinds::kGoods[static_cast<std::size_t>(i)]);
        EXPECT_EQ(f.save.itemList().ListAt(i).x, kinds::kGoods[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(f.listed(kinds::kPotion), 2);
    EXPECT_EQ(f.listed(kinds::kHide), 1);
    EXPECT_EQ(f.listed(kinds::kOre), 0);
    EXPECT_EQ(f.listed(kinds::kFarGoods), -1);

    const SEquipItemList& equip = f.save.equipList();
    // Rows 0, 3 and 5 hold the sword, the coat and kind 999. A kind missing from the catalogue is
    // listed as equipment, while 1500 is in neither list.
    ASSERT_EQ(equip.size(), 3);
    EXPECT_EQ(equip.rowAt(0), 0);
    EXPECT_EQ(equip.rowAt(1), 3);
    EXPECT_EQ(equip.ListAt(2).get().kind, 999);
    EXPECT_EQ(equip.ListAt(2).get().id, 6);
    EXPECT_THROW(equip.ListAt(3), std::out_of_range);
    EXPECT_THROW(equip.ListAt(-1), std::out_of_range);
    EXPECT_THROW(f.save.itemList().ListAt(5), std::out_of_range);
    EXPECT_EQ(f.save.itemList().ListAt(4).x, kinds::kTonic);

    // counts has an entry for each kind 0 to 999 and none for -1, 1000 or 1500. That is why 999
    // counts 1 and the total is 6 of the nine references.
    ItemCountTable counts{};
    f.save.CountKinds(counts);
    EXPECT_EQ(counts[999].y, 1);
    int total = 0;
    for (const auto& c : counts) total += c.y;
    EXPECT_EQ(total, 6);  // kinds -1, 1000 and 1500 are counted nowhere
}

// The potion is row 0 of table 1, so equipment row 0 is table row 1. get() returns a copy, and
// set() writes it back to that table row while the reference keeps its kind and id.
TEST(SaveModel, EquipItemWritesThroughToTheTable) {
    SaveFixture f;
    ASSERT_EQ(f.parse(SaveBuilder().unit(1, kinds::kPotion).unit(2, kinds::kSword).build()), 1);
    CItem item = f.save.equipList().ListAt(0).get();
    item.soulId = 77;
    item.slotCount = 1;
    item.attrSlots[0] = {2, 5, 30, 0, 0};
    f.save.equipList().ListAt(0).set(item);
    EXPECT_EQ(f.save.itemAt(1), item);
    EXPECT_EQ(f.save.itemRefAt(1), (ItemRef{kinds::kSword, 2}));
}

// The list reaches its last row, 199999, as readily as row 0.
TEST(SaveModel, ListAtReachesTheEndOfALongList) {
    // 200 000 records: the element at the end answers as the one at the start.
    SaveFixture f;
    SaveBuilder builder;
    for (int id = 1; id <= 200000; ++id) builder.item(CItem::fresh(id, kinds::kSword));
    ASSERT_EQ(f.parse(builder.build()), 1);
    ASSERT_EQ(f.save.equipList().size(), 200000);
    EXPECT_EQ(f.save.equipList().ListAt(199999).get().id, 200000);
    EXPECT_EQ(f.save.equipList().ListAt(0).get().id, 1);
}

// Id 4 sits at rows 0 and 2, id -3 at rows 3 and 6. For each duplicate the later row wins.
// maxItemId follows the largest id, even one past kMaxItemId.
TEST(IdRowMap, TellsNoSuchIdFromRowZeroAndMapsEveryId) {
    SaveFixture f;
    const Image image = SaveBuilder()
                            .item(CItem::fresh(4, kinds::kSword))
                            .item(CItem::fresh(6, kinds::kSword))
                            .item(CItem::fresh(4, kinds::kCoat))
                            .item(CItem::fresh(-3, kinds::kCoat))
                            .item(CItem::fresh(SaveFile::kMaxItemId + 1, kinds::kCoat))
                            .item(CItem::fresh(INT32_MIN, kinds::kCoat))
                            .item(CItem::fresh(-3, kinds::kSword))
                            .item(CItem::fresh(SaveFile::kMaxItemId, kinds::kCoat))
                            .build();
    ASSERT_EQ(f.parse(image), 1);
    EXPECT_EQ(f.save.idRow(4), 2);  // the map comes with the open; the later row wins
    EXPECT_EQ(f.save.idRow(6), 1);
    // A missing id answers kNoRow, which is told apart from a real row 0.
    EXPECT_EQ(f.save.idRow(0), SaveFile::kNoRow);
    EXPECT_EQ(f.save.idRow(5), SaveFile::kNoRow);
    // Ids past the array have rows as well, also negative ones.
    EXPECT_EQ(f.save.idRow(-3), 6);
    EXPECT_EQ(f.save.idRow(SaveFile::kMaxItemId + 1), 4);
    EXPECT_EQ(f.save.idRow(INT32_MIN), 5);
    EXPECT_EQ(f.save.idRow(SaveFile::kMaxItemId), 7);
    EXPECT_EQ(f.save.idRow(SaveFile::kMaxItemId + 2), SaveFile::kNoRow);
    EXPECT_EQ(f.save.idRow(INT32_MAX), SaveFile::kNoRow);
    EXPECT_EQ(f.save.maxItemId(), SaveFile::kMaxItemId + 1);

    // A rebuild forgets the ids of rows that are gone.
    ASSERT_EQ(f.parse(SaveBuilder().item(CItem::fresh(4, kinds::kSword)).build()), 1);
    // After the reparse only row 0 with id 4 is left, so the ids of the old rows must no longer
    // map.
    f.save.BuildIdRowMap();
    EXPECT_EQ(f.save.idRow(SaveFile::kMaxItemId + 1), SaveFile::kNoRow);
    EXPECT_EQ(f.save.idRow(-3), SaveFile::kNoRow);
    EXPECT_EQ(f.save.idRow(4), 0);
}

// Removing row 1 moves row 2 up to its place. Row 2 no longer exists after that, so the second
// removal answers 0. Capacity stays 3, so removal never shrinks the array.
TEST(RemoveRecord, MovesLaterRecordsUpAndCounts) {
    SaveFixture f;
    ASSERT_EQ(f.parse(SaveBuilder().soul({1, 10}).soul({2, 20}).soul({3, 30}).build()), 1);
    EXPECT_EQ(f.save.removeRecord(4, 1), 1);
    EXPECT_EQ(f.save.TableCount(4), 2);
    EXPECT_EQ(f.save.soulAt(1), (SoulEntry{3, 30}));
    EXPECT_EQ(f.save.removeRecord(4, 2), 0);
    EXPECT_EQ(f.save.capacity(4), 3);
}

// Kind 40 is equipment in Halvet and goods in Ostrel: the lists of a parsed save
// follow the catalogue of its own variant, loaded before they are built.
TEST(RebuildLists, AKindIsGoodsOrEquipmentByTheSavesVariant) {
    // Each variant gets its own list, in which kind 40 is written differently.
    TempDataRoot root;
    root.writeList(layout::kHalvet, 0, "ItemDataList.dat", "40 剑 x 0 x 0 x 4\n5 药 x 0 x 0 x 0\n");
    root.writeList(layout::kOstrel, 0, "ItemDataList.dat", "40 符 x 0 x 0 x 0\n5 药 x 0 x 0 x 0\n");
    GameCatalogue catalogue;
    catalogue.setDataRoot(root.path());
    SaveFile save(&catalogue);
    // Under variant 1 the probe is 150, so the parse reads the image as variant 1.
    const auto image = [](int variant) {
        SaveBuilder builder(variant);
        if (variant == layout::kOstrel) builder.probe(150);
        return builder.unit(1, 40).unit(2, 40).unit(3, 5).build();
    };
    const auto goods = [&save] {
        std::vector<std::pair<int, int>> out;
        for (int i = 0; i < save.itemList().size(); ++i)
            out.emplace_back(save.itemList().ListAt(i).x, save.itemList().ListAt(i).y);
        return out;
    };
    // Going Halvet, Ostrel, then Halvet again shows that the lists follow each new parse's
    // variant. They do not keep the catalogue of the previous save.
    for (const int variant : {layout::kHalvet, layout::kOstrel, layout::kHalvet}) {
        SCOPED_TRACE(variant);
        ASSERT_EQ(save.ParseSave(image(variant)), 1);
        ASSERT_EQ(save.variant(), variant);
        if (variant == layout::kOstrel) {
            EXPECT_EQ(save.equipList().size(), 0);
            // Under Ostrel, kind 40 is goods: its two units show as quantity 2, listed before kind
            // 5 in catalogue order.
            EXPECT_EQ(goods(), (std::vector<std::pair<int, int>>{{40, 2}, {5, 1}}));
        } else {
            EXPECT_EQ(save.equipList().size(), 2);
            EXPECT_EQ(goods(), (std::vector<std::pair<int, int>>{{5, 1}}));
        }
    }
}

}  // namespace
