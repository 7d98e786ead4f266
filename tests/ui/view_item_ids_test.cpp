// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <climits>

#include "app/view_host.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "res/ids.h"
#include "res/item_edit_texts.h"

// Item ids past the id array and at the end of 32 bits, as the window meets them:
// a typed quantity and a new item go on past the array, and only a change that
// needs an id past the largest int32 is refused, with a message.
namespace {

using namespace shell_fixture;

constexpr int kConsumablesTab = 2;
constexpr int kOreRow = 1;

std::vector<unsigned char> saveWithRobeId(std::int32_t id) {
    SaveBuilder builder;
    carry(builder, 0, item(id, kSword, 0, -1));
    goods(builder, 10, kOre, 2);
    builder.bagSlot(1, {kOre, -1, 2});
    return builder.build();
}

std::vector<std::int32_t> oreIds(const SaveFile& save) {
    std::vector<std::int32_t> ids;
    for (int r = 0; r < save.TableCount(layout::kItemTable); ++r)
        if (save.itemAt(r).kind == kOre) ids.push_back(save.itemAt(r).id);
    return ids;
}

TEST(ViewItemIds, ATypedQuantityGoesOnPastTheIdArray) {
    ViewHost host;
    const std::int32_t far = 300000;
    ASSERT_EQ(host.open(saveWithRobeId(far)), 1);
    host.showTab(kConsumablesTab);
    platform::MessageBoxRecorder boxes;
    host.type(ids::kConsumableList, kOreRow, 1, "4");
    EXPECT_EQ(oreIds(host.save), (std::vector<std::int32_t>{10, 11, far + 1, far + 2}));
    EXPECT_EQ(host.cell(ids::kConsumableList, kOreRow, 1), "4");
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST(ViewItemIds, NoIdLeftIsSaidAndChangesNothing) {
    ViewHost host;
    const auto image = saveWithRobeId(INT_MAX);
    ASSERT_EQ(host.open(image), 1);
    host.showTab(kConsumablesTab);
    platform::MessageBoxRecorder boxes;
    host.type(ids::kConsumableList, kOreRow, 1, "3");
    EXPECT_EQ(boxes.texts(), QStringList{item_edit_texts::kNoItemIdLeft});
    EXPECT_EQ(host.save.JoinSave(), image);
    EXPECT_EQ(host.cell(ids::kConsumableList, kOreRow, 1), "2");

    // A new item the same way: the dialog's OK, then the message.
    boxes.clear();
    host.showTab(1);
    int runs = 0;
    platform::ScopedDialogRunner runner([&runs](QDialog&) {
        ++runs;
        return int(ids::kOk);
    });
    EXPECT_TRUE(host.view.OnCommand(ids::kItemAdd));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(boxes.texts(), QStringList{item_edit_texts::kNoItemIdLeft});
    EXPECT_EQ(host.save.JoinSave(), image);
    EXPECT_EQ(host.list(ids::kItemList).rowCount(), 1);
}

}  // namespace
