// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <climits>

#include "save/save_fixture.h"

namespace {

using Image = std::vector<unsigned char>;
using layout::kBagEditableSlots;

// Reads the bag's slot count from the header at the offset the loaded save's own shifts give. The
// add and apply tests expect 999 here afterwards, even where the image was built with 50.
std::int32_t bagCount(const SaveFile& save) {
    return save.headerInt(layout::bagSlotCountOffset(save.shifts())).value();
}

// Collects every row of table 3 in row order, so that one comparison checks both the contents and
// the order of the references.
std::vector<ItemRef> refs(const SaveFile& save) {
    std::vector<ItemRef> out;
    for (int r = 0; r < save.TableCount(3); ++r) out.push_back(save.itemRefAt(r));
    return out;
}

// Collects every row of table 1 in row order, so that one comparison checks whole records and
// where each one sits.
std::vector<CItem> items(const SaveFile& save) {
    std::vector<CItem> out;
    for (int r = 0; r < save.TableCount(1); ++r) out.push_back(save.itemAt(r));
    return out;
}

// Gives the record a soul and two filled attribute slots on top of a fresh one. A comparison
// against it then shows that an added record keeps those fields and is not reset to a fresh
// record.
CItem sword(std::int32_t id) {
    CItem item = CItem::fresh(id, kinds::kSword);
    item.soulId = 12;
    item.slotCount = 2;
    item.attrSlots[0] = {1, 2, 3, 4, 5};
    item.attrSlots[1] = {99, 0, 0, 0, 0};
    return item;
}

TEST(AddItem, TakesNextIdAndRegistersInBagAndTableThree) {
    SaveFixture f;
    // The ids 3, 9 and 4 are out of order, so the next id has to be the largest plus one, which is
    // 10, and not the row count plus one, which would be 4.
    const Image image = SaveBuilder()
                            .item(sword(3))
                            .item(sword(9))
                            .item(sword(4))
                            .itemRef({kinds::kSword, 3})
                            .bagSlot(0, {kinds::kPotion, -1, 2})
                            .bagSlot(1, {-2, 0, 0})
                            .headerInt(layout::bagSlotCountOffset(shiftsFor(0)), 50)
                            .build();
    ASSERT_EQ(f.parse(image), 1);
    CItem record = sword(1234);
    record.kind = kinds::kCoat;
    // The record carries id 1234, but AddItem replaces it with the next id and keeps every other
    // field. The record is given id 10 below before it is compared with the stored row.
    ASSERT_EQ(f.save.AddItem(record), 1);

    ASSERT_EQ(f.save.TableCount(1), 4);
    record.id = 10;
    EXPECT_EQ(f.save.itemAt(3), record);
    ASSERT_EQ(f.save.TableCount(3), 2);
    EXPECT_EQ(f.save.itemRefAt(1), (ItemRef{kinds::kCoat, 10}));
    // AddItem passes over slot 0 (potion) and slot 1 (kind -2), and the new coat goes into slot 2
    // with item id 10 and quantity 1.
    EXPECT_EQ(f.save.bagSlot(1), (BagSlot{-2, 0, 0}));  // only kind -1 counts as empty
    EXPECT_EQ(f.save.bagSlot(2), (BagSlot{kinds::kCoat, 10, 1}));
    EXPECT_EQ(f.save.bagSlot(3), BagSlot{});
    // The count was built as 50, yet after the add it reads 999: the add writes the count itself
    // rather than keeping the old value.
    EXPECT_EQ(bagCount(f.save), 999);
    // Three swords plus the coat make four entries in the equipment list, and the new row comes
    // last.
    ASSERT_EQ(f.save.equipList().size(), 4);
    EXPECT_EQ(f.save.equipList().ListAt(3).get().id, 10);
}

TEST(AddItem, FullBagChangesNoSlotButStillWritesTheCount) {
    SaveFixture f;
    ASSERT_EQ(f.parse(SaveBuilder().fullBag(kinds::kOre).item(CItem::fresh(-8, 40)).build()), 1);
    ASSERT_EQ(f.save.AddItem(sword(0)), 1);
    // With only id -8 present the new id is 1, as if the largest id were 0.
    EXPECT_EQ(f.save.itemAt(1).id, 1);  // negative ids never win
    // Every editable slot still holds its ore, so the item is added to the tables without any bag
    // slot.
    for (int slot = 0; slot < kBagEditableSlots; ++slot)
        ASSERT_EQ(f.save.bagSlot(slot), (BagSlot{kinds::kOre, -1, 1})) << slot;
    EXPECT_EQ(f.save.bagSlot(998), BagSlot{});  // never the last slot
    EXPECT_EQ(bagCount(f.save), 999);
}

TEST(AddItem, RefusedWhenNoIdIsLeft) {
    SaveFixture f;
    // Holding INT_MAX leaves no id above it, so the add must fail before it touches anything.
    const Image image = SaveBuilder().item(sword(INT_MAX)).build();
    ASSERT_EQ(f.parse(image), 1);
    EXPECT_EQ(f.save.AddItem(sword(0)), SaveFile::kNoItemIdLeft);
    // Joining gives back the exact input bytes, so a refused add writes nothing at all.
    EXPECT_EQ(f.save.JoinSave(), image);
}

TEST(AddItem, TakesTheIdAfterOnePastTheIdArray) {
    SaveFixture f;
    // Ids need not be dense: 300000 lies past the id array and INT_MAX - 1 is the largest, so the
    // new id is INT_MAX.
    ASSERT_EQ(f.parse(SaveBuilder().item(sword(300000)).item(sword(INT_MAX - 1)).build()), 1);
    ASSERT_EQ(f.save.AddItem(sword(0)), 1);
    EXPECT_EQ(f.save.itemAt(2).id, INT_MAX);
    // The image had no references, so the new reference becomes row 0 of table 3.
    EXPECT_EQ(f.save.itemRefAt(0), (ItemRef{kinds::kSword, INT_MAX}));
}

// Goods in a shape the quantity cases share: table 1 starts with a sword (id 100),
// then potions 1..5 interleaved with herbs 11..14 and one hide 21.
SaveBuilder goodsSave() {
    // The table holds 11 rows: sword 100, potions 1 to 5, herbs 11 to 14 and hide 21. Potions fill
    // two editable slots, 0 and 2, and also the last slot 998.
    SaveBuilder b;
    b.unit(100, kinds::kSword);
    b.unit(1, kinds::kPotion).unit(11, kinds::kHerb).unit(2, kinds::kPotion);
    b.unit(12, kinds::kHerb).unit(3, kinds::kPotion).unit(13, kinds::kHerb);
    b.unit(4, kinds::kPotion).unit(14, kinds::kHerb).unit(5, kinds::kPotion);
    b.unit(21, kinds::kHide);
    b.bagSlot(0, {kinds::kPotion, -1, 5}).bagSlot(1, {kinds::kHerb, -1, 4});
    b.bagSlot(2, {kinds::kPotion, -1, 5}).bagSlot(3, {kinds::kHide, -1, 1});
    b.bagSlot(998, {kinds::kPotion, -1, 5});
    return b;
}

TEST(ApplyItemCounts, RaisingFromZeroAppendsNewIds) {
    SaveFixture f;
    // Slot 4 holds kind -2, and the new ore goes there below; unlike AddItem, applying counts does
    // take this slot.
    ASSERT_EQ(f.parse(std::move(goodsSave().bagSlot(4, {-2, 0, 0})).build()), 1);
    f.setQuantity(kinds::kOre, 3);
    ASSERT_EQ(f.applyCounts(), 1);
    ASSERT_EQ(f.save.TableCount(1), 14);
    for (int i = 0; i < 3; ++i) {
        // The largest id is 100, so the three new units take ids 101 to 103 and are appended after
        // the 11 existing rows.
        EXPECT_EQ(f.save.itemAt(11 + i), CItem::fresh(101 + i, kinds::kOre));
        EXPECT_EQ(f.save.itemRefAt(11 + i), (ItemRef{kinds::kOre, 101 + i}));
    }
    EXPECT_EQ(f.save.bagSlot(4), (BagSlot{kinds::kOre, -1, 3}));
    EXPECT_EQ(f.listed(kinds::kOre), 3);
    EXPECT_EQ(bagCount(f.save), 999);
}

// Potions 1 to 5 lie at rows 1, 3, 5, 7 and 9. Lowering to 2 keeps ids 1 and 2 and removes three
// rows from both tables, so 11 rows become 8.
TEST(ApplyItemCounts, LoweringKeepsTheFirstUnitsInTableOrder) {
    SaveFixture f;
    ASSERT_EQ(f.parse(goodsSave().build()), 1);
    f.setQuantity(kinds::kPotion, 2);
    ASSERT_EQ(f.applyCounts(), 1);
    std::vector<std::int32_t> potionIds;
    for (const CItem& item : items(f.save))
        if (item.kind == kinds::kPotion) potionIds.push_back(item.id);
    EXPECT_EQ(potionIds, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(f.save.TableCount(1), 8);
    EXPECT_EQ(f.save.TableCount(3), 8);
    // Each editable slot of the kind takes the new total; slot 998 keeps its 5.
    EXPECT_EQ(f.save.bagSlot(0), (BagSlot{kinds::kPotion, -1, 2}));
    EXPECT_EQ(f.save.bagSlot(2), (BagSlot{kinds::kPotion, -1, 2}));
    EXPECT_EQ(f.save.bagSlot(998), (BagSlot{kinds::kPotion, -1, 5}));
    EXPECT_EQ(f.listed(kinds::kPotion), 2);
}

TEST(ApplyItemCounts, ZeroRemovesEveryUnitAndEmptiesItsSlots) {
    SaveFixture f;
    ASSERT_EQ(f.parse(goodsSave().build()), 1);
    f.setQuantity(kinds::kHerb, 0);
    f.setQuantity(kinds::kPotion, -4);  // a negative quantity is 0
    ASSERT_EQ(f.applyCounts(), 1);
    // Only the sword and the hide remain, and both tables close up in the original order.
    EXPECT_EQ(items(f.save), (std::vector<CItem>{CItem::fresh(100, kinds::kSword),
                                                 CItem::fresh(21, kinds::kHide)}));
    EXPECT_EQ(refs(f.save), (std::vector<ItemRef>{{kinds::kSword, 100}, {kinds::kHide, 21}}));
    // A slot emptied by a zero quantity becomes kind -1, item -1, quantity 0, not the default
    // slot.
    for (int slot : {0, 1, 2}) EXPECT_EQ(f.save.bagSlot(slot), (BagSlot{-1, -1, 0})) << slot;
    EXPECT_EQ(f.save.bagSlot(3), (BagSlot{kinds::kHide, -1, 1}));
    EXPECT_EQ(f.save.bagSlot(998), (BagSlot{kinds::kPotion, -1, 5}));
}

// Lowering herbs from 4 to 2 frees ids 13 and 14. Raising hides from 1 to 3 needs exactly two
// units, so it takes both freed rows, and the table stays at 11 rows.
TEST(ApplyItemCounts, UnitsFreedForOneKindAreReusedByALaterOne) {
    SaveFixture f;
    ASSERT_EQ(f.parse(goodsSave().build()), 1);
    const auto before = items(f.save);
    f.setQuantity(kinds::kHerb, 2);
    f.setQuantity(kinds::kHide, 3);
    ASSERT_EQ(f.applyCounts(), 1);
    ASSERT_EQ(f.save.TableCount(1), 11);
    ASSERT_EQ(f.save.TableCount(3), 11);
    // Herbs 13 and 14 became hides in their places; no new id was taken.
    for (int row = 0; row < 11; ++row) {
        const CItem& old = before[static_cast<std::size_t>(row)];
        const bool reused = old.id == 13 || old.id == 14;
        // A reused row becomes a fresh record of the new kind that keeps its old id; every other
        // row is unchanged.
        EXPECT_EQ(f.save.itemAt(row), reused ? CItem::fresh(old.id, kinds::kHide) : old) << row;
        EXPECT_EQ(f.save.itemRefAt(row), (ItemRef{reused ? kinds::kHide : old.kind, old.id}));
    }
    EXPECT_EQ(f.listed(kinds::kHerb), 2);
    EXPECT_EQ(f.listed(kinds::kHide), 3);
    EXPECT_EQ(f.save.bagSlot(3), (BagSlot{kinds::kHide, -1, 3}));
}

// A unit of goods whose record carries more than a new unit's (a soul, an
// attribute, as an edit of the table may leave it), freed for one kind and
// reused by another in the same pass: the step taken back gives back its bytes,
// and made again gives the pass's.
TEST(ApplyItemCounts, AReusedUnitsRecordComesBackWhenTheStepIsTakenBack) {
    SaveFixture f;
    // Herb 14 gets a soul and a filled attribute slot, so taking the step back has to restore more
    // than a fresh record would.
    CItem herb = CItem::fresh(14, kinds::kHerb);
    herb.soulId = 7;
    herb.attrSlots[3] = {1, 2, 3, 4, 5};
    SaveBuilder b;
    b.unit(1, kinds::kPotion).unit(11, kinds::kHerb).unit(12, kinds::kHerb);
    b.item(herb).itemRef({kinds::kHerb, 14}).unit(21, kinds::kHide);
    b.bagSlot(0, {kinds::kPotion, -1, 1}).bagSlot(1, {kinds::kHerb, -1, 3});
    b.bagSlot(2, {kinds::kHide, -1, 1});
    const Image image = b.build();
    ASSERT_EQ(f.parse(image), 1);
    // Sizes the buffer with JoinedSize and checks that JoinSave filled all of it, so a comparison
    // covers every byte.
    const auto joined = [&f] {
        Image bytes(f.save.JoinedSize());
        EXPECT_EQ(f.save.JoinSave(bytes), bytes.size());
        return bytes;
    };

    SaveJournal step;
    // The journal is attached only around the apply, so the step holds that pass and nothing else.
    f.save.setJournal(&step);
    f.setQuantity(kinds::kHerb, 2);
    f.setQuantity(kinds::kHide, 3);
    ASSERT_EQ(f.applyCounts(), 1);
    f.save.setJournal(nullptr);
    // Herb 14's row became a hide's new unit in its place; one more hide was appended.
    ASSERT_EQ(f.save.TableCount(1), 6);
    EXPECT_EQ(f.save.itemAt(3), CItem::fresh(14, kinds::kHide));
    EXPECT_EQ(f.save.itemAt(5), CItem::fresh(22, kinds::kHide));
    const Image applied = joined();

    // Undo must give back the input image byte for byte, including herb 14's soul and attributes,
    // and also the listed hide count.
    f.save.undo(step);
    EXPECT_EQ(joined(), image);
    EXPECT_EQ(f.save.itemAt(3), herb);
    EXPECT_EQ(f.listed(kinds::kHide), 1);
    // Redo must rebuild exactly the bytes the pass produced, not a new apply.
    f.save.redo(step);
    EXPECT_EQ(joined(), applied);
    EXPECT_EQ(f.listed(kinds::kHide), 3);
}

TEST(ApplyItemCounts, RecordsMarkedInTheFileVanishEvenWithoutAChange) {
    SaveFixture f;
    const Image image = SaveBuilder()
                            .unit(1, kinds::kPotion)
                            .item(CItem::fresh(2, -1))
                            .itemRef({-3, 2})
                            .unit(3, kinds::kSword)
                            .build();
    ASSERT_EQ(f.parse(image), 1);
    // No quantity is set, yet item 2 (kind -1) and the reference of kind -3 are removed anyway.
    ASSERT_EQ(f.applyCounts(), 1);
    EXPECT_EQ(items(f.save), (std::vector<CItem>{CItem::fresh(1, kinds::kPotion),
                                                 CItem::fresh(3, kinds::kSword)}));
    EXPECT_EQ(refs(f.save), (std::vector<ItemRef>{{kinds::kPotion, 1}, {kinds::kSword, 3}}));
    // Table 1 keeps its capacity of 3 after shrinking to 2 rows.
    EXPECT_EQ(f.save.capacity(1), 3);
    // Only sword 3 is equipment, so the marked row adds no entry to the list.
    EXPECT_EQ(f.save.equipList().size(), 1);
}

TEST(ApplyItemCounts, ReferenceWithoutItemMarksOnlyItself) {
    // The sword sits in row 0: an unknown id must not be taken for row 0.
    SaveFixture f;
    const Image image = SaveBuilder()
                            .unit(100, kinds::kSword)
                            .unit(1, kinds::kPotion)
                            .itemRef({kinds::kPotion, 77})
                            .itemRef({kinds::kPotion, SaveFile::kMaxItemId + 5})
                            .itemRef({kinds::kPotion, -9})
                            .build();
    ASSERT_EQ(f.parse(image), 1);
    f.setQuantity(kinds::kPotion, 0);
    // The three references name no item (77, one past the largest mappable id, and -9). They go
    // along with potion 1 while sword 100's row stays.
    ASSERT_EQ(f.applyCounts(), 1);
    EXPECT_EQ(items(f.save), (std::vector<CItem>{CItem::fresh(100, kinds::kSword)}));
    EXPECT_EQ(refs(f.save), (std::vector<ItemRef>{{kinds::kSword, 100}}));
}

TEST(ApplyItemCounts, IdsPastTheIdArrayNameTheirItemsAndNewIdsFollowThem) {
    SaveFixture f;
    const std::int32_t far = 300000;
    const Image image = SaveBuilder()
                            .unit(7, kinds::kPotion)
                            .unit(far, kinds::kPotion)
                            .unit(-5, kinds::kPotion)
                            .bagSlot(0, {kinds::kPotion, -1, 3})
                            .build();
    ASSERT_EQ(f.parse(image), 1);
    // Far and -5 come after 7 in table order, so they are the units to go.
    f.setQuantity(kinds::kPotion, 1);  // the units far and -5 go, items with them
    f.setQuantity(kinds::kHerb, 4);    // two reused rows, then new ids after far
    ASSERT_EQ(f.applyCounts(), 1);
    // The freed rows keep their ids far and -5 but become herbs. The two further herbs take far +
    // 1 and far + 2, since far is the largest id.
    EXPECT_EQ(
        items(f.save),
        (std::vector<CItem>{CItem::fresh(7, kinds::kPotion), CItem::fresh(far, kinds::kHerb),
                            CItem::fresh(-5, kinds::kHerb), CItem::fresh(far + 1, kinds::kHerb),
                            CItem::fresh(far + 2, kinds::kHerb)}));
    EXPECT_EQ(f.listed(kinds::kPotion), 1);
    EXPECT_EQ(f.listed(kinds::kHerb), 4);
    EXPECT_EQ(f.save.bagSlot(1), (BagSlot{kinds::kHerb, -1, 4}));

    // Lowering again finds the new far ids' items through the map as well.
    f.setQuantity(kinds::kHerb, 0);
    ASSERT_EQ(f.applyCounts(), 1);
    EXPECT_EQ(items(f.save), (std::vector<CItem>{CItem::fresh(7, kinds::kPotion)}));
    EXPECT_EQ(refs(f.save), (std::vector<ItemRef>{{kinds::kPotion, 7}}));
    // Quantities are clamped: INT64_MAX becomes kMaxQuantity and -1 becomes 0.
    EXPECT_EQ(GoodsCount::clamp(INT64_MAX).value(), SaveFile::kMaxQuantity);
    EXPECT_EQ(GoodsCount::clamp(-1).value(), 0);
}

TEST(ApplyItemCounts, AChangeThatNeedsAnIdPast32BitsChangesNothing) {
    SaveFixture f;
    const Image image = SaveBuilder()
                            .unit(INT_MAX - 1, kinds::kSword)
                            .unit(7, kinds::kPotion)
                            .bagSlot(0, {kinds::kPotion, -1, 1})
                            .build();
    ASSERT_EQ(f.parse(image), 1);
    // Enough: the freed potion row and the last id.
    f.setQuantity(kinds::kPotion, 0);
    f.setQuantity(kinds::kHerb, 2);
    // The herbs take the freed row with id 7 and then INT_MAX, which is the largest id plus one.
    ASSERT_EQ(f.applyCounts(), 1);
    EXPECT_EQ(items(f.save).back(), CItem::fresh(INT_MAX, kinds::kHerb));

    // One more unit than there are ids: refused, the save and its lists as they were.
    const Image before = f.save.JoinSave();
    // Three herbs plus one potion need two new units beyond the two in use, and no id is left
    // above INT_MAX.
    f.setQuantity(kinds::kHerb, 3);
    f.setQuantity(kinds::kPotion, 1);
    EXPECT_EQ(f.applyCounts(), SaveFile::kNoItemIdLeft);
    EXPECT_EQ(f.save.JoinSave(), before);
    // The listed quantities stay at what the last successful apply made, not at the values just
    // set.
    EXPECT_EQ(f.listed(kinds::kHerb), 2);
    EXPECT_EQ(f.listed(kinds::kPotion), 0);
}

// Damaged saves: a surplus goods reference that names an item of another kind
// marks only itself, and an item goes on the free stack once.
TEST(ApplyItemCounts, AReferenceToAnItemOfAnotherKindLeavesThatItem) {
    // Each case holds a built save, the quantities to set as pairs of kind and quantity, and both
    // tables as they must read afterwards.
    struct Case {
        const char* name;
        SaveBuilder save;
        std::vector<std::pair<int, int>> quantities;
        std::vector<CItem> items;
        std::vector<ItemRef> refs;
    };
    // In order: a surplus potion reference naming sword 5, which leaves the sword. A freed row
    // reused for herbs and named by a stray hide reference, which leaves the herb. Two references
    // to item 2, which still free it only once, so the herbs take row 2 and a new id 3. And a
    // surplus reference to an item marked -1, whose row is then reused for the herb.
    const std::vector<Case> cases{
        {"a stray potion reference to a sword",
         std::move(SaveBuilder()
                       .unit(1, kinds::kPotion)
                       .unit(2, kinds::kPotion)
                       .unit(5, kinds::kSword)
                       .itemRef({kinds::kPotion, 5})),
         {{kinds::kPotion, 1}},
         {CItem::fresh(1, kinds::kPotion), CItem::fresh(5, kinds::kSword)},
         {{kinds::kPotion, 1}, {kinds::kSword, 5}}},
        {"a row reused for herbs, then named by a stray hide reference",
         std::move(SaveBuilder()
                       .unit(1, kinds::kPotion)
                       .unit(2, kinds::kPotion)
                       .unit(21, kinds::kHide)
                       .itemRef({kinds::kHide, 2})),
         {{kinds::kPotion, 1}, {kinds::kHerb, 1}, {kinds::kHide, 1}},
         {CItem::fresh(1, kinds::kPotion), CItem::fresh(2, kinds::kHerb),
          CItem::fresh(21, kinds::kHide)},
         {{kinds::kPotion, 1}, {kinds::kHerb, 2}, {kinds::kHide, 21}}},
        {"two surplus references to one item",
         std::move(SaveBuilder()
                       .unit(1, kinds::kPotion)
                       .unit(2, kinds::kPotion)
                       .itemRef({kinds::kPotion, 2})),
         {{kinds::kPotion, 1}, {kinds::kHerb, 2}},
         {CItem::fresh(1, kinds::kPotion), CItem::fresh(2, kinds::kHerb),
          CItem::fresh(3, kinds::kHerb)},
         {{kinds::kPotion, 1}, {kinds::kHerb, 3}, {kinds::kHerb, 2}}},
        {"a surplus reference to an item marked in the file",
         std::move(SaveBuilder()
                       .unit(1, kinds::kPotion)
                       .item(CItem::fresh(2, -1))
                       .itemRef({kinds::kPotion, 2})),
         {{kinds::kPotion, 1}, {kinds::kHerb, 1}},
         {CItem::fresh(1, kinds::kPotion), CItem::fresh(2, kinds::kHerb)},
         {{kinds::kPotion, 1}, {kinds::kHerb, 2}}},
    };
    for (const Case& c : cases) {
        // Puts the case name on any failure inside this iteration.
        SCOPED_TRACE(c.name);
        SaveFixture f;
        ASSERT_EQ(f.parse(c.save.build()), 1);
        for (const auto& [kind, quantity] : c.quantities) f.setQuantity(kind, quantity);
        ASSERT_EQ(f.applyCounts(), 1);
        EXPECT_EQ(items(f.save), c.items);
        EXPECT_EQ(refs(f.save), c.refs);
    }
}

TEST(ApplyItemCounts, ABagSlotKeepsItsItemIdWhenItsQuantityChanges) {
    SaveFixture f;
    // Slot 0 carries item id 77 rather than -1.
    const Image image = goodsSave().bagSlot(0, {kinds::kPotion, 77, 5}).build();
    ASSERT_EQ(f.parse(image), 1);
    f.setQuantity(kinds::kPotion, 2);
    ASSERT_EQ(f.applyCounts(), 1);
    // Only the quantity of slot 0 changes; its item id 77 is kept.
    EXPECT_EQ(f.save.bagSlot(0), (BagSlot{kinds::kPotion, 77, 2}));
    EXPECT_EQ(f.save.bagSlot(2), (BagSlot{kinds::kPotion, -1, 2}));
}

TEST(ApplyItemCounts, GoodsNeverTakeTheLastBagSlot) {
    SaveFixture f;
    ASSERT_EQ(f.parse(SaveBuilder().fullBag(kinds::kTonic).build()), 1);
    f.setQuantity(kinds::kOre, 2);
    ASSERT_EQ(f.applyCounts(), 1);
    // With every editable slot taken, the ore gets no slot, and slot 998 stays empty too. The two
    // units are still listed, and the count still reads 999.
    EXPECT_EQ(f.save.bagSlot(998), BagSlot{});
    EXPECT_EQ(f.listed(kinds::kOre), 2);
    EXPECT_EQ(bagCount(f.save), 999);
}

}  // namespace
