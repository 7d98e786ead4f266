// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>

#include "app/view_host.h"
#include "platform/command_target.h"
#include "platform/question_box.h"
#include "res/ids.h"
#include "res/list_ctrl_values.h"
#include "ui/basic_dialog.h"

// Committed cells reach the save through the list that sent them, a large growth
// is asked about, and a commit leaves selection, current row and focus alone.

namespace {

using namespace shell_fixture;

constexpr int kGoodsTab = 2;
constexpr int kSoulsTab = 3;

int rowNamed(const CListCtrlEx& list, const std::string& name) {
    for (int r = 0; r < list.rowCount(); ++r) {
        if (list.cellText(r, 0) == name) return r;
    }
    return -1;
}

TEST(ViewRouting, TheBasicPagesListOfTheSameIdNeverSetsAGoodsQuantity) {
    ViewHost host;
    ASSERT_EQ(host.open(smallSave()), 1);
    CListCtrlEx* page = host.view.basicDialog()->equipSkillList();
    ASSERT_EQ(page->controlId(), ids::kConsumableList) << "the two lists share an id";

    // The goods editor is open on the ore while the page's list tells of an edit.
    host.showTab(kGoodsTab);
    const int ore = rowNamed(host.list(ids::kConsumableList), "Ore");
    host.click(ids::kConsumableList, ore, 1);
    ASSERT_TRUE(host.list(ids::kConsumableList).cellEditor()->isVisible());
    platform::notifyParents(page, page->controlId(), ids::kNotifyCellChanged);
    EXPECT_EQ(refsOfKind(host.save, kOre), 2);
}

TEST(ViewGrowth, AQuantityAddingThousandsOfRecordsIsAskedFirst) {
    ViewHost host;
    ASSERT_EQ(host.open(smallSave()), 1);
    host.showTab(kGoodsTab);
    const int ore = rowNamed(host.list(ids::kConsumableList), "Ore");
    const int many = 2 + list_values::kConfirmGrowthRecords + 1;
    const std::vector<unsigned char> before = host.save.JoinSave();

    platform::QuestionBoxRecorder questions;
    questions.answers << platform::Reply::No;
    host.type(ids::kConsumableList, ore, 1, QString::number(many));
    ASSERT_EQ(questions.asked().size(), 1);
    EXPECT_TRUE(questions.asked()[0].contains(QString::number(many - 2)));
    EXPECT_EQ(host.save.JoinSave(), before) << "No changes nothing";
    EXPECT_EQ(host.cell(ids::kConsumableList, ore, 1), "2");

    questions.answers << platform::Reply::Yes;
    host.type(ids::kConsumableList, ore, 1, QString::number(many));
    EXPECT_EQ(refsOfKind(host.save, kOre), many);

    // Lowering, or a rise within the bound, is not asked about.
    host.type(ids::kConsumableList, ore, 1, "3");
    host.type(ids::kConsumableList, ore, 1,
              QString::number(3 + list_values::kConfirmGrowthRecords));
    EXPECT_EQ(questions.asked().size(), 2);
    EXPECT_EQ(refsOfKind(host.save, kOre), 3 + list_values::kConfirmGrowthRecords);
}

// A save with a unit of ore, and the records of one that is gone (kind -1) but still
// in tables 1 and 3, as the game leaves them.
std::vector<unsigned char> saveWithMarkedRecords() {
    SaveBuilder builder;
    goods(builder, 10, kOre, 2);
    builder.bagSlot(2, {kOre, -1, 2});
    builder.item(CItem::fresh(30, -1)).itemRef({-1, 30});
    return builder.build();
}

struct QuantityCase {
    const char* name;
    bool marked;        // the save holds records marked as gone
    const char* typed;  // over the ore's 2
    bool changes;       // the save (and so the document) changes
};

constexpr QuantityCase kQuantityCases[] = {
    {"EqualAsOtherTextDropsMarkedRecords", true, "02", true},
    {"EqualAsOtherTextOnACleanSaveChangesNothing", false, "02", false},
    {"ZeroOnACleanSaveChangesIt", false, "0", true},
    {"AnotherQuantityWithMarkedRecords", true, "3", true},
};

class ViewQuantity : public testing::TestWithParam<QuantityCase> {};

TEST_P(ViewQuantity, EveryCommittedQuantityRunsThePassAsTheToolDoes) {
    const QuantityCase& c = GetParam();
    const std::vector<unsigned char> image = c.marked ? saveWithMarkedRecords() : smallSave();
    ViewHost host;
    ASSERT_EQ(host.open(image), 1);
    host.showTab(kGoodsTab);
    const int ore = rowNamed(host.list(ids::kConsumableList), "Ore");
    ASSERT_GE(ore, 0);
    const std::vector<unsigned char> before = host.save.JoinSave();
    QSignalSpy edited(&host.view, &CHLVT_EditView::edited);

    host.type(ids::kConsumableList, ore, 1, c.typed);

    // What the tool's count writes for the same quantity.
    SaveEditor tool;
    tool.catalogue().setDataRoot(host.root.path());
    ASSERT_EQ(tool.parse(image), 1);
    ASSERT_TRUE(tool.setGoodsQuantity(ore, std::stoi(c.typed)).ok());
    EXPECT_EQ(host.save.JoinSave(), tool.save().JoinSave());
    EXPECT_EQ(host.save.JoinSave() != before, c.changes);
    EXPECT_EQ(edited.count() > 0, c.changes);
    for (int r = 0; r < host.save.TableCount(layout::kItemRefTable); ++r)
        EXPECT_GE(host.save.itemRefAt(r).kind, 0) << "reference " << r;
}

INSTANTIATE_TEST_SUITE_P(Goods, ViewQuantity, ::testing::ValuesIn(kQuantityCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the goods cell's editor holds when it is committed over the ore's 2: only
// digits are a quantity; the editor itself takes no other key.
struct TypedCase {
    const char* name;
    const char* keys;
    const char* shown;  // the cell afterwards
    int ore;            // units of ore afterwards
};

constexpr TypedCase kTypedCases[] = {
    {"EmptiedKeepsTheQuantity", "", "2", 2},
    {"LettersAreNotTaken", "4x", "4", 4},
    {"ASignIsNotTaken", "-3", "3", 3},
    {"OnlyLettersKeepTheQuantity", "ab", "2", 2},
};

class ViewTyped : public testing::TestWithParam<TypedCase> {};

TEST_P(ViewTyped, OnlyDigitsReachTheModel) {
    const TypedCase& c = GetParam();
    ViewHost host;
    ASSERT_EQ(host.open(smallSave()), 1);
    host.showTab(kGoodsTab);
    const int ore = rowNamed(host.list(ids::kConsumableList), "Ore");
    ASSERT_GE(ore, 0);
    host.click(ids::kConsumableList, ore, 1);
    auto* editor = const_cast<QLineEdit*>(host.list(ids::kConsumableList).cellEditor());
    ASSERT_TRUE(editor->isVisible());
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, c.keys);
    host.click(ids::kConsumableList, ore, 0);
    QApplication::processEvents();
    EXPECT_EQ(host.cell(ids::kConsumableList, ore, 1), c.shown);
    EXPECT_EQ(refsOfKind(host.save, kOre), c.ore);
}

INSTANTIATE_TEST_SUITE_P(Goods, ViewTyped, ::testing::ValuesIn(kTypedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ViewSelection, ACommitKeepsSelectionCurrentRowAndFocus) {
    ViewHost host;
    ASSERT_EQ(host.open(smallSave(4)), 1);
    host.view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.view));

    // By a press in the empty area beside the columns.
    host.showTab(kGoodsTab);
    CListCtrlEx& goods = host.list(ids::kConsumableList);
    const int ore = rowNamed(goods, "Ore");
    ASSERT_GT(ore, 0);
    host.click(ids::kConsumableList, ore, 1);
    QTest::keyClicks(const_cast<QLineEdit*>(goods.cellEditor()), "5");
    int right = 0;
    for (int c = 0; c < goods.columnCount(); ++c) right += goods.columnWidth(c);
    ASSERT_LT(right + 10, goods.viewport()->width());
    QTest::mouseClick(goods.viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(right + 10, host.cellCentre(ids::kConsumableList, ore, 1).y()));
    EXPECT_EQ(refsOfKind(host.save, kOre), 5);
    EXPECT_TRUE(goods.isRowSelected(ore));
    EXPECT_EQ(goods.CollectSelectedRows(), 1);
    EXPECT_EQ(goods.currentIndex().row(), ore);
    EXPECT_TRUE(goods.hasFocus());

    // By a tab switch.
    host.showTab(kSoulsTab);
    CListCtrlEx& souls = host.list(ids::kSoulList);
    host.click(ids::kSoulList, 2, 1);
    QTest::keyClicks(const_cast<QLineEdit*>(souls.cellEditor()), "9");
    host.showTab(0);
    EXPECT_EQ(host.save.soulAt(2).soulValue, 9);
    host.showTab(kSoulsTab);
    EXPECT_EQ(souls.CollectSelectedRows(), 1);
    EXPECT_TRUE(souls.isRowSelected(2));
    EXPECT_EQ(souls.currentIndex().row(), 2);
}

TEST(ViewRepaint, AnEditRepaintsItsRowsWithoutAResetOfTheList) {
    ViewHost host;
    ASSERT_EQ(host.open(smallSave(4)), 1);
    host.showTab(kSoulsTab);
    QAbstractItemModel* souls = host.list(ids::kSoulList).model();
    QSignalSpy resets(souls, &QAbstractItemModel::modelReset);
    QSignalSpy repainted(souls, &QAbstractItemModel::dataChanged);
    host.type(ids::kSoulList, 2, 1, "55");
    EXPECT_EQ(host.save.soulAt(2).soulValue, 55);
    EXPECT_EQ(resets.count(), 0);
    ASSERT_EQ(repainted.count(), 1);
    EXPECT_EQ(repainted[0][0].toModelIndex().row(), 2);
    EXPECT_EQ(repainted[0][1].toModelIndex().row(), 2);

    // Deleting rows moves the others up: then the list starts afresh.
    host.list(ids::kSoulList).selectRowRange(0, 0);
    platform::dispatchCommand(host.view, ids::kAttrDelete);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(host.list(ids::kSoulList).rowCount(), 3);

    host.showTab(kGoodsTab);
    QSignalSpy goodsResets(host.list(ids::kConsumableList).model(),
                           &QAbstractItemModel::modelReset);
    host.type(ids::kConsumableList, rowNamed(host.list(ids::kConsumableList), "Ore"), 1, "4");
    EXPECT_EQ(refsOfKind(host.save, kOre), 4);
    EXPECT_EQ(goodsResets.count(), 0);
}

}  // namespace
