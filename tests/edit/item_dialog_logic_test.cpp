// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/item_dialog_logic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "catalogue/game_catalogue.h"
#include "support/case_printer.h"
#include "support/temp_data_root.h"

namespace {

using case_printer::PrintTo;

using item_dialog::AttributeRow;
using item_dialog::Choice;

// A slot whose words are all distinct, so a moved or zeroed slot is easy to tell.
AttributeSlot markedSlot(int k) { return {2, k, 100 + k, 1000 + k, 2000 + k}; }

// slotCount keeps the value given, even a damaged one, but only min(count, kAttributeSlots) slots
// are filled. The rest stay zero, and no write goes past the array.
CItem itemWithSlots(int count) {
    CItem item;
    item.id = 7;
    item.kind = 301;
    item.soulId = 102;
    item.slotCount = count;
    for (int k = 0; k < std::min(count, kAttributeSlots); ++k) item.attrSlots[k] = markedSlot(k);
    return item;
}

class ItemDialogLogicTest : public ::testing::Test {
  protected:
    // The columns follow the header comment above. The lists go under variant 0 and script 0, the
    // pair load(0, 0) reads.
    ItemDialogLogicTest() {
        // id name text2 real3 text4 value5 text6 category
        root.writeList(0, 0, "ItemDataList.dat",
                       "1 pill a 0.1 i 5 e 0 1\n"
                       "301 sabre a 1 i 5 e 4 1\n"
                       "50 ore a 1 i 5 e 12 1\n"
                       "302 hat a 1 i 5 e 10 1\n");
        // Souls are listed 102 before 101, so the box order below follows the file rather than the
        // ids.
        root.writeList(0, 0, "SoulDataList.dat", "102 sword 0 0 0 1 0 x\n101 blade 0 0 0 0 0 x\n");
        // Group 2 codes 0, 1 and 2 give the names that markedSlot's first three slots (group 2,
        // code k) are shown with.
        root.writeList(0, 0, "ItemSkillDataList.txt", "2 0 level0 u\n2 1 level1 u\n2 2 level2 u\n");
        catalogue.setDataRoot(root.path());
        catalogue.load(0, 0);
    }

    TempDataRoot root;
    GameCatalogue catalogue;
};

TEST_F(ItemDialogLogicTest, BoxesOfferEquipmentItemsAndNoSoulFirst) {
    // Only 301 and 302 are offered, in file order; ids 1 and 50 are left out.
    EXPECT_EQ(item_dialog::itemChoices(catalogue),
              (std::vector<Choice>{{"sabre", 301}, {"hat", 302}}));
    const auto souls = item_dialog::soulChoices(catalogue);
    // The entry with id -1 comes first, then the souls in file order.
    EXPECT_EQ(souls, (std::vector<Choice>{{"无", -1}, {"sword", 102}, {"blade", 101}}));
    EXPECT_EQ(item_dialog::indexOfId(souls, -1), 0);
    EXPECT_EQ(item_dialog::indexOfId(souls, 101), 2);
    // An id absent from the choices gives index -1.
    EXPECT_EQ(item_dialog::indexOfId(souls, 555), -1);
    // "No soul" is a text of ours: it follows the script the names are read in.
    catalogue.load(0, 1);
    // load(0, 1) changes only the script, and the first choice's text changes with it.
    EXPECT_EQ(item_dialog::soulChoices(catalogue).front(), (Choice{"無", -1}));
}

TEST_F(ItemDialogLogicTest, RowsNameEachSlotAndBindItsValue) {
    const CItem item = itemWithSlots(3);
    // Offsets 24, 44 and 64 are 20 bytes apart: five 32-bit words per slot, with the value word 24
    // bytes into the record for slot 0.
    EXPECT_EQ(item_dialog::attributeRows(catalogue, item),
              (std::vector<AttributeRow>{{"level0", 24}, {"level1", 44}, {"level2", 64}}));

    // The list reads the bound word straight from the record: each row's offset must
    // land on its own slot's value, not a neighbouring word or slot.
    const CItem full = itemWithSlots(kAttributeSlots);
    const auto rows = item_dialog::attributeRows(catalogue, full);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kAttributeSlots));
    for (int k = 0; k < kAttributeSlots; ++k) {
        std::int32_t bound = 0;
        // The offset is read as a byte offset into the CItem object itself, so it must match the
        // struct's layout.
        std::memcpy(&bound, reinterpret_cast<const unsigned char*>(&full) + rows[k].valueOffset,
                    sizeof bound);
        EXPECT_EQ(bound, full.attrSlots[k].attrValue) << "slot " << k;
    }
}

struct DamagedCountCase {
    const char* name;
    int slotCount;
    int shown;
};

class DamagedCount : public ItemDialogLogicTest,
                     public ::testing::WithParamInterface<DamagedCountCase> {};

TEST_P(DamagedCount, ShowsOnlySlotsTheRecordHas) {
    // A negative count shows no rows; any count above the slots shows all of them (25 and INT_MAX
    // both give 20).
    CItem item = itemWithSlots(GetParam().slotCount);
    const auto rows = item_dialog::attributeRows(catalogue, item);
    ASSERT_EQ(static_cast<int>(rows.size()), GetParam().shown);
    if (!rows.empty()) {
        // The last row's offset is 24 + 20 × (shown - 1), the value word of the last shown slot.
        EXPECT_EQ(rows.back().valueOffset, 24 + 20 * (GetParam().shown - 1));
    }

    // Adding follows the shown slots; a full record refuses.
    const bool added = item_dialog::addAttribute(item, 3 * 65536 + 4, 9);
    EXPECT_EQ(added, GetParam().shown < kAttributeSlots);
    if (added) {
        EXPECT_EQ(item.slotCount, GetParam().shown + 1);
        EXPECT_EQ(item.attrSlots[GetParam().shown].attrGroup, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, DamagedCount,
                         ::testing::Values(DamagedCountCase{"Negative", -3, 0},
                                           DamagedCountCase{"Zero", 0, 0},
                                           DamagedCountCase{"Full", 20, 20},
                                           DamagedCountCase{"AboveSlots", 25, 20},
                                           DamagedCountCase{"Huge", 2147483647, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ItemDialogLogic, AddSplitsTheKeyAndKeepsTheSlotsOtherWords) {
    CItem item = itemWithSlots(2);
    item.attrSlots[2] = {99, 0, 0, 77, 88};
    // 131077 is 2 × 65536 + 5, so group 2 and code 5. Value 30 goes in the third word, and the
    // slot's last two words (77, 88) are kept.
    ASSERT_TRUE(item_dialog::addAttribute(item, 131077, 30));
    EXPECT_EQ(item.slotCount, 3);
    EXPECT_EQ(item.attrSlots[2], (AttributeSlot{2, 5, 30, 77, 88}));

    // Negative keys split truncating toward zero.
    ASSERT_TRUE(item_dialog::addAttribute(item, -65541, 1));
    EXPECT_EQ(item.attrSlots[3].attrGroup, -1);
    EXPECT_EQ(item.attrSlots[3].attrCode, -5);
}

TEST(ItemDialogLogic, DeleteRowsZeroAndTwoOfFour) {
    CItem item = itemWithSlots(4);
    const std::vector<int> rows{0, 2};
    // Slots 1 and 3 move up to 0 and 1, and the two freed slots at the end are zeroed. The call
    // returns how many rows it removed.
    EXPECT_EQ(item_dialog::deleteAttributes(item, rows), 2);
    EXPECT_EQ(item.slotCount, 2);
    EXPECT_EQ(item.attrSlots[0], markedSlot(1));
    EXPECT_EQ(item.attrSlots[1], markedSlot(3));
    EXPECT_EQ(item.attrSlots[2], AttributeSlot{});
    EXPECT_EQ(item.attrSlots[3], AttributeSlot{});
    EXPECT_EQ(item.id, 7);
    EXPECT_EQ(item.kind, 301);
    EXPECT_EQ(item.soulId, 102);
}

TEST(ItemDialogLogic, DeleteOnDamagedCountStaysInsideTheSlots) {
    // A count of 25 is read as 20 shown slots, so row 19 is the last one; removing it leaves 19.
    CItem item = itemWithSlots(25);
    const std::vector<int> rows{19};
    EXPECT_EQ(item_dialog::deleteAttributes(item, rows), 1);
    EXPECT_EQ(item.slotCount, 19);
    EXPECT_EQ(item.attrSlots[18], markedSlot(18));
    EXPECT_EQ(item.attrSlots[19], AttributeSlot{});

    CItem unchanged = itemWithSlots(3);
    // Rows 3, 40 and -1 are all outside three shown slots: nothing is removed and the item is
    // equal to a new copy.
    const std::vector<int> outside{3, 40, -1};
    EXPECT_EQ(item_dialog::deleteAttributes(unchanged, outside), 0);
    EXPECT_EQ(unchanged, itemWithSlots(3));
}

TEST(ItemDialogLogic, ModifyRewritesOnlyShownSlots) {
    CItem item = itemWithSlots(3);
    // Row 1 gets group 4, code 9 and value -12; its fourth and fifth words (1001, 2001) stay.
    ASSERT_TRUE(item_dialog::modifyAttribute(item, 1, 4 * 65536 + 9, -12));
    EXPECT_EQ(item.attrSlots[1], (AttributeSlot{4, 9, -12, 1001, 2001}));
    // slotKey packs group and code back into the same key that was passed in.
    EXPECT_EQ(item_dialog::slotKey(item.attrSlots[1]), 4 * 65536 + 9);
    // Row 3 is past the shown slots of a count-3 item, so it is refused and the slot stays zero.
    EXPECT_FALSE(item_dialog::modifyAttribute(item, 3, 1, 1));
    EXPECT_EQ(item.attrSlots[3], AttributeSlot{});
}

}  // namespace
