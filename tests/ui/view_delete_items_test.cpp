// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <functional>

#include "app/view_host.h"
#include "platform/context_menu.h"
#include "platform/question_box.h"
#include "res/ids.h"

namespace {

using namespace shell_fixture;

// Three swords and a coat carried in the bag, and goods.
std::vector<unsigned char> armoury() {
    // Item ids 1 to 4 are carried in bag slots 0 to 3. The goods record 10 holds ore with quantity
    // 2, kept in bag slot 4.
    SaveBuilder builder;
    carry(builder, 0, item(1, kSword, 0, -1));
    carry(builder, 1, item(2, kCoat, 0, kFire));
    carry(builder, 2, item(3, kSword, 0, -1));
    carry(builder, 3, item(4, kSword, 0, kFrost));
    goods(builder, 10, kOre, 2);
    builder.bagSlot(4, {kOre, -1, 2});
    return builder.build();
}

// Lists the equipment ids in list order, so each case checks both which items survive and their
// order.
std::vector<std::int32_t> ids(const SaveFile& save) {
    std::vector<std::int32_t> out;
    for (int i = 0; i < save.equipList().size(); ++i)
        out.push_back(save.equipList().ListAt(i).get().id);
    return out;
}

struct DeleteCase {
    const char* name;
    std::vector<int> rows;  // clicked, Control held after the first
    std::function<void(ViewHost&)> command;
    platform::Reply answer;
    QString asked;  // the question, empty when none is asked
    // Ids expected to remain, in list order.
    std::vector<std::int32_t> left;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }

void pressDelete(ViewHost& host) {
    QTest::keyClick(host.list(ids::kItemList).viewport(), Qt::Key_Delete);
}

void chooseDelete(ViewHost& host) {
    platform::ScopedContextMenuChooser chooser([](const QMenu&, int) { return ids::kItemDelete; });
    // Right-clicks the current row, or row 0 when none is current, so the popup acts on the
    // selection already made.
    const int row = host.list(ids::kItemList).currentIndex().row();
    host.click(ids::kItemList, row < 0 ? 0 : row, 0, Qt::RightButton);
}

class ViewDeleteItems : public testing::TestWithParam<DeleteCase> {};

// The Delete key and the popup's 删除 remove the selected items after a question
// naming how many; No keeps them.
TEST_P(ViewDeleteItems, AsksThenRemovesTheSelection) {
    const DeleteCase& c = GetParam();
    ViewHost host;
    ASSERT_EQ(host.open(armoury()), 1);
    host.showTab(1);
    for (std::size_t i = 0; i < c.rows.size(); ++i)
        host.click(ids::kItemList, c.rows[i], 0, Qt::LeftButton,
                   i == 0 ? Qt::NoModifier : Qt::ControlModifier);
    host.list(ids::kItemList).setFocus();
    int edits = 0;
    // Counts edit notifications from the editor. The listener is removed before the checks, so
    // only the command's own edits are counted.
    const int token = host.editor.addListener([&](const EditChange&) { ++edits; });
    platform::QuestionBoxRecorder questions;
    // The answer is queued before the command, because the question is asked during it.
    questions.answers << c.answer;
    c.command(host);
    host.editor.removeListener(token);
    EXPECT_EQ(questions.asked(), c.asked.isEmpty() ? QStringList{} : QStringList{c.asked});
    EXPECT_EQ(ids(host.save), c.left);
    EXPECT_EQ(host.list(ids::kItemList).rowCount(), static_cast<int>(c.left.size()));
    // A delete that goes through sends one notification however many items it removes. No, which
    // keeps all four items, sends none.
    EXPECT_EQ(edits, c.left.size() == 4 ? 0 : 1);
}

// This question and the next differ only in the count they name, 1 or 3.
const QString kAskOne =
    QString::fromUtf8("将从存档中删除选中的 1 件物品（连同它们的物品引用和背包格）。确定吗？");
const QString kAskThree =
    QString::fromUtf8("将从存档中删除选中的 3 件物品（连同它们的物品引用和背包格）。确定吗？");

// KeyOnOne deletes row 1 (id 2). KeyOnThree deletes ids 1, 3 and 4, and PopupOnThree deletes ids
// 1, 2 and 4. NoKeepsThem asks the same question as KeyOnThree, but after No all four items stay.
// Tests are named after each case's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ViewDeleteItems,
    testing::Values(
        DeleteCase{"KeyOnOne", {1}, pressDelete, platform::Reply::Yes, kAskOne, {1, 3, 4}},
        DeleteCase{"KeyOnThree", {0, 2, 3}, pressDelete, platform::Reply::Yes, kAskThree, {2}},
        DeleteCase{"PopupOnThree", {0, 1, 3}, chooseDelete, platform::Reply::Yes, kAskThree, {3}},
        DeleteCase{
            "NoKeepsThem", {0, 2, 3}, pressDelete, platform::Reply::No, kAskThree, {1, 2, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
