// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "edit/save_editor.h"
#include "save/save_fixture.h"

namespace {

// Removing equipment items is one step: undo gives back the save byte for byte,
// redo the save without them, whichever rows went.
TEST(RemoveItemsUndo, RestoresByteForByte) {
    const std::vector<std::vector<int>> removals{{0}, {2}, {0, 1, 2}, {1, 3}};
    for (const std::vector<int>& rows : removals) {
        SCOPED_TRACE(rows.size());
        TempDataRoot root;
        for (int variant : {0, 1}) root.writeList(variant, 0, "ItemDataList.dat", testItemList());
        SaveEditor editor;
        editor.catalogue().setDataRoot(root.path());
        SaveBuilder builder;
        builder.unit(3, kinds::kSword).unit(20, kinds::kPotion).unit(9, kinds::kCoat);
        builder.unit(21, kinds::kPotion).unit(4, kinds::kSword).unit(5, kinds::kCoat);
        builder.bagSlot(0, {kinds::kSword, 3, 1}).bagSlot(1, {kinds::kPotion, -1, 2});
        builder.bagSlot(2, {kinds::kCoat, 9, 1}).bagSlot(3, {kinds::kSword, 4, 1});
        builder.bagSlot(4, {kinds::kCoat, 5, 1}).item(CItem::fresh(77, -1)).table0(3);
        ASSERT_EQ(editor.parse(builder.build()), 1);
        const std::vector<unsigned char> before = editor.save().JoinSave();

        ASSERT_EQ(editor.removeItems(rows).count, static_cast<int>(rows.size()));
        const std::vector<unsigned char> after = editor.save().JoinSave();
        ASSERT_NE(after, before);
        ASSERT_TRUE(editor.undo());
        EXPECT_EQ(editor.save().JoinSave(), before);
        // The record the file held marked counts as equipment until it is compacted.
        EXPECT_EQ(editor.save().equipList().size(), 5);
        ASSERT_TRUE(editor.redo());
        EXPECT_EQ(editor.save().JoinSave(), after);
        EXPECT_EQ(editor.save().equipList().size(), 4 - static_cast<int>(rows.size()));
    }
}

}  // namespace
