// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <functional>
#include <string>

#include "app/view_host.h"
#include "platform/context_menu.h"
#include "platform/dialog_builder.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "platform/question_box.h"
#include "res/ids.h"
#include "res/list_ctrl_values.h"
#include "ui/basic_dialog.h"
#include "ui/find_bar.h"
#include "ui/number_dialog.h"

// One number for many rows of the goods, soul and skill lists: the selected rows, or
// every row shown, in one edit and one undo step, whichever way the number comes.

namespace {

using namespace shell_fixture;

// Tab indexes for showTab; tab 0 holds the basic page with the skill list.
constexpr int kGoodsTab = 2;
constexpr int kSoulsTab = 3;

// Two swords, potions and ore, four souls, three learned skills.
std::vector<unsigned char> batchSave() {
    // Potions start at 1 unit and ore at 3, and bag slots 1 and 2 refer to them. The souls
    // alternate fire and frost with values 10 to 13. The skill levels are 3, 12 and 1.
    SaveBuilder builder;
    carry(builder, 0, item(1, kSword, 0, -1));
    goods(builder, 10, kPotion, 1);
    goods(builder, 20, kOre, 3);
    builder.bagSlot(1, {kPotion, -1, 1}).bagSlot(2, {kOre, -1, 3});
    for (int i = 0; i < 4; ++i) builder.soul({i % 2 == 0 ? kFire : kFrost, 10 + i});
    builder.skills({{80, 3, 1}, {81, 12, 1}, {90, 1, 1}});
    return builder.build();
}

// Answers the number dialog with text and OK; counts its runs and keeps its prompt.
struct NumberAnswer {
    // Installs a dialog runner for as long as this object lives. The lambda holds this, so the
    // object must stay where it was built.
    explicit NumberAnswer(QString answer)
        : runner([this, text = std::move(answer)](QDialog& dialog) {
              ++runs;
              // A cast to a reference throws std::bad_cast if some other dialog is run.
              auto& asked = dynamic_cast<CNumberDialog&>(dialog);
              prompt = asked.prompt()->text();
              // Select-all and then Backspace empty the box, so an empty answer really leaves it
              // empty.
              asked.numberBox()->selectAll();
              QTest::keyClick(asked.numberBox(), Qt::Key_Backspace);
              QTest::keyClicks(asked.numberBox(), text);
              auto* ok = qobject_cast<QPushButton*>(platform::findControl(dialog, ids::kOk));
              QTest::mouseClick(ok, Qt::LeftButton);
              // Returns the result that the OK click set on the dialog.
              return dialog.result();
          }) {}
    int runs = 0;
    QString prompt;
    platform::ScopedDialogRunner runner;
};

void chooseFromMenu(ViewHost& host, CListCtrlEx& list, int row, int command) {
    // The chooser answers the command whatever menu is shown.
    platform::ScopedContextMenuChooser chooser([command](const QMenu&, int) { return command; });
    QTest::mouseClick(list.viewport(), Qt::RightButton, Qt::NoModifier,
                      list.visualRect(list.model()->index(row, 0)).center());
    // Lets the handling that the menu queued run before the caller checks the result.
    QApplication::processEvents();
    (void)host;
}

void pressKey(CListCtrlEx& list, Qt::Key key) {
    // Keys go to the focused widget, so the list takes the focus first.
    list.setFocus();
    QTest::keyClick(&list, key);
}

// Types into the open cell editor and commits with Enter.
void typeIntoEditor(CListCtrlEx& list, const QString& text) {
    auto* editor = const_cast<QLineEdit*>(list.cellEditor());
    ASSERT_TRUE(editor->isVisible());
    // F2 or Enter must already have opened the editor. Selecting all makes the typed text replace
    // the cell text.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

struct WayCase {
    const char* name;
    // Sets every selected row of the list to "4".
    std::function<void(ViewHost&, CListCtrlEx&)> enter;
};

void PrintTo(const WayCase& c, std::ostream* os) { *os << c.name; }

// Each way must end with 4 on every selected row. F2 and Enter open the editor on the current
// cell, and the menu command asks for the number.
const WayCase kWays[] = {
    {"F2ThenTyped",
     [](ViewHost&, CListCtrlEx& list) {
         pressKey(list, Qt::Key_F2);
         typeIntoEditor(list, "4");
     }},
    {"EnterThenTyped",
     [](ViewHost&, CListCtrlEx& list) {
         pressKey(list, Qt::Key_Return);
         typeIntoEditor(list, "4");
     }},
    {"ContextMenu",
     [](ViewHost& host, CListCtrlEx& list) {
         NumberAnswer answer("4");
         // The menu command depends on the list. The prompt must name the number of selected rows.
         const bool goods = list.controlId() == ids::kConsumableList;
         chooseFromMenu(host, list, list.currentIndex().row(),
                        goods ? ids::kGoodsSetQuantity : ids::kSoulSetCount);
         EXPECT_EQ(answer.runs, 1);
         EXPECT_TRUE(answer.prompt.contains(QString::number(list.CollectSelectedRows())))
             << answer.prompt.toStdString();
     }},
};

class GoodsSelection : public testing::TestWithParam<WayCase> {};

TEST_P(GoodsSelection, EverySelectedKindInOnePassAndOneStep) {
    ViewHost host;
    const std::vector<unsigned char> image = batchSave();
    ASSERT_EQ(host.open(image), 1);
    host.showTab(kGoodsTab);
    CListCtrlEx& goods = host.list(ids::kConsumableList);
    ASSERT_EQ(goods.rowCount(), 2);
    goods.selectRowRange(0, 1);
    goods.setCurrentIndex(goods.model()->index(1, 1));
    // The current cell moves to the ore count between the two selections, so both rows are
    // selected when the edit starts.
    goods.selectRowRange(0, 1);

    GetParam().enter(host, goods);

    // Potions go from 1 to 4 and ore from 3 to 4, in a single edit.
    EXPECT_EQ(refsOfKind(host.save, kPotion), 4);
    EXPECT_EQ(refsOfKind(host.save, kOre), 4);
    EXPECT_EQ(goods.CollectSelectedRows(), 2) << "the selection stays";
    // What the model's batch writes for the same rows.
    SaveEditor tool;
    tool.catalogue().setDataRoot(host.root.path());
    ASSERT_EQ(tool.parse(image), 1);
    const GoodsQuantity both[] = {{0, 4}, {1, 4}};
    ASSERT_TRUE(tool.setGoodsQuantities(both).isDone());
    EXPECT_EQ(host.save.JoinSave(), tool.save().JoinSave());

    // Both kinds make one history step, and one undo restores the original bytes and the cell
    // text.
    EXPECT_EQ(host.editor.history().steps(), 1U);
    ASSERT_TRUE(host.editor.undo());
    EXPECT_EQ(host.save.JoinSave(), image);
    EXPECT_EQ(host.cell(ids::kConsumableList, 1, 1), "3");
}

INSTANTIATE_TEST_SUITE_P(Ways, GoodsSelection, testing::ValuesIn(kWays),
                         [](const auto& info) { return std::string(info.param.name); });

class SoulSelection : public testing::TestWithParam<WayCase> {};

TEST_P(SoulSelection, EverySelectedSoulInOneStep) {
    ViewHost host;
    const std::vector<unsigned char> image = batchSave();
    ASSERT_EQ(host.open(image), 1);
    host.showTab(kSoulsTab);
    CListCtrlEx& souls = host.list(ids::kSoulList);
    // The current cell, row 2, lies inside the selection of rows 1 to 3.
    souls.setCurrentIndex(souls.model()->index(2, 1));
    souls.selectRowRange(1, 3);

    GetParam().enter(host, souls);

    EXPECT_EQ(host.save.soulAt(0).soulValue, 10) << "not selected";
    for (int row = 1; row <= 3; ++row) EXPECT_EQ(host.save.soulAt(row).soulValue, 4) << row;
    EXPECT_EQ(host.cell(ids::kSoulList, 3, 1), "4");
    EXPECT_EQ(host.editor.history().steps(), 1U);
    ASSERT_TRUE(host.editor.undo());
    EXPECT_EQ(host.save.JoinSave(), image);
}

INSTANTIATE_TEST_SUITE_P(Ways, SoulSelection, testing::ValuesIn(kWays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GoodsSelection, TheGrowthQuestionCountsTheNewRecordsTogether) {
    ViewHost host;
    const std::vector<unsigned char> image = batchSave();
    ASSERT_EQ(host.open(image), 1);
    host.showTab(kGoodsTab);
    CListCtrlEx& goods = host.list(ids::kConsumableList);
    goods.setCurrentIndex(goods.model()->index(0, 1));
    goods.selectRowRange(0, 1);
    // Each kind alone stays under the bound, together they pass it.
    const int each = list_values::kConfirmGrowthRecords / 2 + 5;
    const std::int64_t added = (each - 1) + (each - 3);
    ASSERT_LE(each - 1, list_values::kConfirmGrowthRecords);
    ASSERT_GT(added, list_values::kConfirmGrowthRecords);

    platform::QuestionBoxRecorder questions;
    // The first question is answered No: nothing is written, and the potion cell still shows 1.
    questions.answers << platform::Reply::No;
    pressKey(goods, Qt::Key_F2);
    typeIntoEditor(goods, QString::number(each));
    ASSERT_EQ(questions.asked().size(), 1);
    EXPECT_TRUE(questions.asked()[0].contains(QString::number(added))) << "records together";
    EXPECT_EQ(host.save.JoinSave(), image) << "No changes nothing";
    EXPECT_EQ(host.cell(ids::kConsumableList, 0, 1), "1");

    // The second question gets Yes. The refused try added no history step, so only one step is
    // counted.
    questions.answers << platform::Reply::Yes;
    pressKey(goods, Qt::Key_F2);
    typeIntoEditor(goods, QString::number(each));
    EXPECT_EQ(refsOfKind(host.save, kPotion), each);
    EXPECT_EQ(refsOfKind(host.save, kOre), each);
    EXPECT_EQ(host.editor.history().steps(), 1U);
}

TEST(GoodsSelection, ACellTypedOverOneRowOfSeveralUnselectedChangesThatRowAlone) {
    ViewHost host;
    ASSERT_EQ(host.open(batchSave()), 1);
    host.showTab(kGoodsTab);
    // A click on a cell selects its row alone, then edits it.
    host.list(ids::kConsumableList).selectRowRange(0, 1);
    host.type(ids::kConsumableList, 1, 1, "6");
    EXPECT_EQ(refsOfKind(host.save, kOre), 6);
    EXPECT_EQ(refsOfKind(host.save, kPotion), 1);
}

struct AllCase {
    const char* name;
    const char* findText;  // typed into the find bar, which stays open; null: closed
    int potions, ore;
};

void PrintTo(const AllCase& c, std::ostream* os) { *os << c.name; }

class GoodsSetAll : public testing::TestWithParam<AllCase> {};

TEST_P(GoodsSetAll, EveryKindShownUnderTheFindBar) {
    const AllCase& c = GetParam();
    ViewHost host;
    ASSERT_EQ(host.open(batchSave()), 1);
    host.showTab(kGoodsTab);
    CListCtrlEx& goods = host.list(ids::kConsumableList);
    // The current row is set to the potions before the find bar opens.
    goods.moveToRow(0);
    // With the find bar open, set-all acts only on the rows still shown. "ore" leaves only the ore
    // row shown, because the match ignores case ("Ore"), so the potions keep their 1 unit. "o"
    // matches both rows.
    if (c.findText != nullptr) {
        auto* bar = goods.parentWidget()->findChild<FindBar*>();
        bar->open();
        QTest::keyClicks(bar->textBox(), c.findText);
    }
    NumberAnswer answer("2");
    // Set-all takes every shown row, whatever the selection, and the dialog answers 2.
    chooseFromMenu(host, goods, 0, ids::kGoodsSetAll);
    EXPECT_EQ(answer.runs, 1);
    EXPECT_EQ(refsOfKind(host.save, kPotion), c.potions);
    EXPECT_EQ(refsOfKind(host.save, kOre), c.ore);
    EXPECT_EQ(host.editor.history().steps(), 1U);
}

INSTANTIATE_TEST_SUITE_P(Cases, GoodsSetAll,
                         testing::Values(AllCase{"FindBarClosed", nullptr, 2, 2},
                                         AllCase{"FindBarOnOre", "ore", 1, 2},
                                         AllCase{"FindBarOnBoth", "o", 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoulSetAll, EverySoulOfTheListAndCancelChangesNothing) {
    ViewHost host;
    const std::vector<unsigned char> image = batchSave();
    ASSERT_EQ(host.open(image), 1);
    host.showTab(kSoulsTab);
    CListCtrlEx& souls = host.list(ids::kSoulList);
    {
        // A runner that returns kCancel: the command writes nothing.
        platform::ScopedDialogRunner cancel([](QDialog&) { return ids::kCancel; });
        chooseFromMenu(host, souls, 1, ids::kSoulSetAll);
        EXPECT_EQ(host.save.JoinSave(), image);
    }
    NumberAnswer answer("0");
    chooseFromMenu(host, souls, 1, ids::kSoulSetAll);
    // The prompt names the four souls. All four become 0 in one step, and the cancelled try adds
    // none.
    EXPECT_TRUE(answer.prompt.contains("4")) << answer.prompt.toStdString();
    for (int row = 0; row < 4; ++row) EXPECT_EQ(host.save.soulAt(row).soulValue, 0);
    EXPECT_EQ(host.editor.history().steps(), 1U);
}

std::int32_t skillLevel(const SaveFile& save, int n) {
    // n counts the skills from 1, as the checks below use it.
    return save.headerInt(layout::skillLevelOffset(save.shifts(), n)).value();
}

TEST(BasicPageRaise, SelectedSkillsRiseToTheLevelAndHigherOnesStay) {
    ViewHost host;
    const std::vector<unsigned char> image = batchSave();
    ASSERT_EQ(host.open(image), 1);
    host.showTab(0);
    CBasicDialog* page = host.view.basicDialog();
    CListCtrlEx* skills = page->skillList();
    ASSERT_EQ(skills->rowCount(), 3);

    // Nothing selected: said so, nothing changes.
    {
        platform::MessageBoxRecorder boxes;
        // Any dialog at all fails the test here, and the recorder catches the one message box.
        platform::ScopedDialogRunner never([](QDialog&) -> int {
            ADD_FAILURE() << "no number is asked for without a selection";
            return ids::kCancel;
        });
        skills->clearSelection();
        // The command is dispatched directly, without the menu, while nothing is selected.
        platform::dispatchCommand(*page, ids::kSkillRaiseAll);
        EXPECT_EQ(boxes.shown().size(), 1U);
        EXPECT_EQ(host.save.JoinSave(), image);
    }
    skills->selectRowRange(0, 1);
    NumberAnswer answer("9");
    // Raising to 9 lifts skill 1 from 3 to 9. Skill 2 at 12 stays, and skill 3 is not selected.
    chooseFromMenu(host, *skills, 0, ids::kSkillRaiseAll);
    EXPECT_EQ(answer.runs, 1);
    EXPECT_EQ(skillLevel(host.save, 1), 9);
    EXPECT_EQ(skillLevel(host.save, 2), 12) << "higher stays";
    EXPECT_EQ(skillLevel(host.save, 3), 1) << "not selected";
    // The list cell updates, and both rows stay selected.
    EXPECT_EQ(skills->cellText(0, 1), "9");
    EXPECT_TRUE(skills->isRowSelected(0));
    EXPECT_TRUE(skills->isRowSelected(1));
    EXPECT_EQ(host.editor.history().steps(), 1U);
    ASSERT_TRUE(host.editor.undo());
    EXPECT_EQ(host.save.JoinSave(), image);
    // Undo restores the cell text as well as the bytes.
    EXPECT_EQ(skills->cellText(0, 1), "3");
}

struct TypedCase {
    const char* name;
    const char* typed;  // into the emptied number box, then OK
    int potions, ore;   // units after 全部设为
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

class NumberBox : public testing::TestWithParam<TypedCase> {};

TEST_P(NumberBox, OnlyDigitsBecomeTheNumber) {
    const TypedCase& c = GetParam();
    ViewHost host;
    const std::vector<unsigned char> image = batchSave();
    ASSERT_EQ(host.open(image), 1);
    host.showTab(kGoodsTab);
    CListCtrlEx& goods = host.list(ids::kConsumableList);
    platform::QuestionBoxRecorder questions;
    // A Yes waits in the recorder, so a growth question is confirmed if the number raises one.
    questions.answers << platform::Reply::Yes;
    NumberAnswer answer(QString::fromUtf8(c.typed));
    // Set-all on the goods list, with both rows shown.
    chooseFromMenu(host, goods, 0, ids::kGoodsSetAll);
    EXPECT_EQ(answer.runs, 1);
    EXPECT_EQ(refsOfKind(host.save, kPotion), c.potions);
    EXPECT_EQ(refsOfKind(host.save, kOre), c.ore);
    // Where the counts stay at 1 and 3, the save bytes must stay unchanged too: empty or refused
    // input writes nothing.
    if (c.potions == 1 && c.ore == 3) {
        EXPECT_EQ(host.save.JoinSave(), image);
    }
}

// "002" reads as 2, and "0" sets both kinds to zero.
INSTANTIATE_TEST_SUITE_P(Cases, NumberBox,
                         testing::Values(TypedCase{"Emptied", "", 1, 3},
                                         TypedCase{"LeadingZeros", "002", 2, 2},
                                         TypedCase{"Zero", "0", 0, 0},
                                         // The box admits digits only: letters never arrive.
                                         TypedCase{"LettersRefusedByTheBox", "x", 1, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
