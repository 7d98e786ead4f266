/*
 * Drives the editing view through ViewHost with simulated clicks, keys and popup choices, then
 * checks both the save model and the list cells. The helpers stand in for the popup menu and modal
 * dialogs through scoped platform hooks, which must be alive before the action that shows the
 * popup or dialog, because both are shown synchronously inside that action. Each test opens a save
 * and shows a tab (1 items, 2 goods, 3 souls) before acting on that tab's list. The tests cover
 * soul add, modify and delete; goods quantities; item copy, paste, add and modify; keyboard
 * shortcuts; and commands given with nothing loaded.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

#include "app/view_host.h"
#include "platform/context_menu.h"
#include "platform/dialog_builder.h"
#include "platform/modal_dialog.h"
#include "platform/question_box.h"
#include "res/ids.h"
#include "ui/combo_dialog.h"
#include "ui/item_dialog.h"

namespace {

using namespace shell_fixture;

// Reads the soul table row by row in table order, so comparisons check both the values and their
// order.
std::vector<SoulEntry> souls(const SaveFile& save) {
    std::vector<SoulEntry> out;
    for (int r = 0; r < save.TableCount(layout::kSoulTable); ++r) out.push_back(save.soulAt(r));
    return out;
}

// Right-clicks a cell and chooses command from the popup the view shows.
void choose(ViewHost& host, int listId, int row, int command, int expectedPosition) {
    // Starts at -1 so that the check below fails if no popup was shown at all.
    int shownAt = -1;
    // The chooser takes the place of the popup's own run: it records where the popup was shown and
    // returns command as if the user had picked it. It applies only while this call is in scope.
    platform::ScopedContextMenuChooser chooser([&](const QMenu&, int position) {
        shownAt = position;
        return command;
    });
    host.click(listId, row, 0, Qt::RightButton);
    // expectedPosition tells which popup the view chose, kPopupAttributes for souls or kPopupItems
    // for items.
    EXPECT_EQ(shownAt, expectedPosition);
}

void clickOk(QDialog& dialog) {
    // A fatal ASSERT here returns only from this helper; the caller's test goes on but is already
    // marked as failed.
    auto* ok = qobject_cast<QPushButton*>(platform::findControl(dialog, ids::kOk));
    ASSERT_NE(ok, nullptr);
    // A real mouse click, so the dialog's own OK handling sets its result, which callers then read
    // back.
    QTest::mouseClick(ok, Qt::LeftButton);
}

// Picks the entry carrying value in the picker, types number, and clicks OK.
platform::DialogRunner pickSoul(int value, const QString& number, int* runs) {
    // value and number are copied into the lambda, but runs is a pointer, so the count lands in
    // the caller's int, which must outlive the runner.
    return [=](QDialog& dialog) {
        ++*runs;
        // A reference dynamic_cast throws std::bad_cast if the view opened some other dialog.
        auto& picker = dynamic_cast<CComboDialog&>(dialog);
        // findData gives -1 when no entry carries value, and that index leaves the combo with no
        // selection.
        picker.entryBox()->setCurrentIndex(picker.entryBox()->findData(value));
        picker.numberBox()->setText(number);
        clickOk(dialog);
        return dialog.result();
    };
}

// Souls with values 0 to 4. Rows 1 and 3 are selected and deleted, so the values left are 0, 2 and
// 4. The last row, now at index 2, must show 4, which proves that the list was refilled.
TEST(ViewSouls, DeleteRowsOneAndThreeOfFiveKeepsTheOthersInOrder) {
    ViewHost host;
    SaveBuilder builder;
    for (int i = 0; i < 5; ++i) builder.soul({kFire, i});
    ASSERT_EQ(host.open(builder.build()), 1);
    host.showTab(3);
    host.click(ids::kSoulList, 1, 0);
    // Control adds row 3 to the selection instead of replacing row 1.
    host.click(ids::kSoulList, 3, 0, Qt::LeftButton, Qt::ControlModifier);
    // Right-clicking the already selected row 3 keeps both rows selected, so one delete removes
    // both.
    choose(host, ids::kSoulList, 3, ids::kAttrDelete, ids::kPopupAttributes);
    EXPECT_EQ(souls(host.save), (std::vector<SoulEntry>{{kFire, 0}, {kFire, 2}, {kFire, 4}}));
    EXPECT_EQ(host.list(ids::kSoulList).rowCount(), 3);
    EXPECT_EQ(host.cell(ids::kSoulList, 2, 1), "4");
}

TEST(ViewSouls, AddAppendsThePickedSoul) {
    ViewHost host;
    ASSERT_EQ(host.open(smallSave(2)), 1);
    host.showTab(3);
    int runs = 0;
    // Installed before the popup choice, because Add opens the picker inside that call.
    platform::ScopedDialogRunner runner(pickSoul(kFrost, "9", &runs));
    choose(host, ids::kSoulList, 0, ids::kAttrAdd, ids::kPopupAttributes);
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(host.list(ids::kSoulList).rowCount(), 3);
    EXPECT_EQ(host.save.soulAt(2), (SoulEntry{kFrost, 9}));
    // Column 0 shows the kind's name, and the appended row is at index 2 after the two existing
    // souls.
    EXPECT_EQ(host.cell(ids::kSoulList, 2, 0), "Frost");
}

// With rows 1 and 2 selected, Modify rewrites only row 1; row 2 must keep its old value.
TEST(ViewSouls, ModifyChangesOnlyTheLowestSelectedRow) {
    ViewHost host;
    ASSERT_EQ(host.open(smallSave(4)), 1);
    host.showTab(3);
    const auto before = souls(host.save);
    host.click(ids::kSoulList, 1, 0);
    host.click(ids::kSoulList, 2, 0, Qt::LeftButton, Qt::ControlModifier);
    int runs = 0;
    platform::ScopedDialogRunner runner(pickSoul(kFire, "55", &runs));
    choose(host, ids::kSoulList, 2, ids::kAttrModify, ids::kPopupAttributes);
    auto expected = before;
    expected[1] = {kFire, 55};
    EXPECT_EQ(souls(host.save), expected);
}

// The runner cancels without touching the picker. It runs twice, once from the double-click and
// once from Add, and the save must not change either time.
TEST(ViewSouls, CancelledPickerChangesNothing) {
    ViewHost host;
    ASSERT_EQ(host.open(smallSave(2)), 1);
    host.showTab(3);
    const auto before = souls(host.save);
    int runs = 0;
    platform::ScopedDialogRunner runner([&runs](QDialog& dialog) {
        ++runs;
        // The pointer form of dynamic_cast gives null instead of throwing, so a wrong dialog type
        // shows up as a failed check.
        EXPECT_NE(dynamic_cast<CComboDialog*>(&dialog), nullptr);
        return int(ids::kCancel);
    });
    host.doubleClick(ids::kSoulList, 0, 0);
    EXPECT_EQ(runs, 1) << "a double-click opens the picker";
    choose(host, ids::kSoulList, 0, ids::kAttrAdd, ids::kPopupAttributes);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(souls(host.save), before);
}

TEST(ViewSouls, TypedValueIsStored) {
    ViewHost host;
    ASSERT_EQ(host.open(smallSave(2)), 1);
    host.showTab(3);
    // Edits row 1, column 1, the value column, and checks that the typed text reaches both the
    // model and the cell.
    host.type(ids::kSoulList, 1, 1, "77");
    EXPECT_EQ(host.save.soulAt(1).soulValue, 77);
    EXPECT_EQ(host.cell(ids::kSoulList, 1, 1), "77");
}

// A goods quantity is the number of references of that kind (refsOfKind). Typing 5 raises the ore
// to 5 and typing 0 removes all of it, while the equipment list keeps its two rows.
TEST(ViewGoods, TypedQuantityIsAppliedAndShown) {
    ViewHost host;
    ASSERT_EQ(host.open(smallSave()), 1);
    host.showTab(2);
    // Preconditions: the ore is at row 1 and starts with 2 references.
    ASSERT_EQ(host.cell(ids::kConsumableList, 1, 0), "Ore");
    ASSERT_EQ(refsOfKind(host.save, kOre), 2);

    host.type(ids::kConsumableList, 1, 1, "5");
    EXPECT_EQ(refsOfKind(host.save, kOre), 5);
    EXPECT_EQ(host.cell(ids::kConsumableList, 1, 1), "5");
    EXPECT_EQ(host.list(ids::kItemList).rowCount(), 2) << "the equipment stays";

    host.type(ids::kConsumableList, 1, 1, "0");
    EXPECT_EQ(refsOfKind(host.save, kOre), 0);
    EXPECT_EQ(host.cell(ids::kConsumableList, 1, 1), "0");
    EXPECT_EQ(host.cell(ids::kItemList, 1, 1), "Coat");

    // Far above what the save can hold: asked first, clamped, and the cell shows what
    // was stored.
    platform::QuestionBoxRecorder questions;
    // The Yes answer is queued before typing, because the question is asked during the commit
    // itself.
    questions.answers << platform::Reply::Yes;
    // This number is far above kMaxQuantity. The test only bounds the result, above 0 and at most
    // kMaxQuantity, and requires the cell to show exactly the count that was stored.
    host.type(ids::kConsumableList, 0, 1, "99999999999");
    EXPECT_EQ(questions.asked().size(), 1);
    const int stored = refsOfKind(host.save, kPotion);
    EXPECT_GT(stored, 0);
    EXPECT_LE(stored, SaveFile::kMaxQuantity);
    EXPECT_EQ(host.cell(ids::kConsumableList, 0, 1), std::to_string(stored));
}

// Pasting copies the slot count and slots from the copied item but keeps the target's id, kind and
// soul. A paste before any copy leaves the target unchanged.
TEST(ViewItems, CopyThenPasteGivesSlotsAndKeepsIdentity) {
    ViewHost host;
    ASSERT_EQ(host.open(smallSave()), 1);
    host.showTab(1);
    const CItem source = host.save.equipList().ListAt(0).get();
    const CItem target = host.save.equipList().ListAt(1).get();

    // Nothing has been copied yet, so this paste must be a no-op.
    choose(host, ids::kItemList, 1, ids::kItemPasteAttrs, ids::kPopupItems);
    EXPECT_EQ(host.save.equipList().ListAt(1).get(), target) << "paste before any copy";

    host.click(ids::kItemList, 0, 0);
    choose(host, ids::kItemList, 0, ids::kItemCopyAttrs, ids::kPopupItems);
    host.click(ids::kItemList, 1, 0);
    choose(host, ids::kItemList, 1, ids::kItemPasteAttrs, ids::kPopupItems);

    const CItem pasted = host.save.equipList().ListAt(1).get();
    EXPECT_EQ(pasted.id, target.id);
    EXPECT_EQ(pasted.kind, target.kind);
    EXPECT_EQ(pasted.soulId, target.soulId);
    EXPECT_EQ(pasted.slotCount, source.slotCount);
    EXPECT_EQ(pasted.attrSlots, source.attrSlots);
    // The pasted row is repainted: column 4 shows the source's slot text.
    EXPECT_EQ(host.cell(ids::kItemList, 1, 4), "Str10");
    EXPECT_EQ(host.cell(ids::kItemList, 1, 3), "Fire");
}

// With row 0 selected and the dialog accepted unchanged, Add appends a copy of item 0 at index 2.
// The copy takes id 12, per the message below.
TEST(ViewItems, AddCopiesTheSelectedItemWithTheNextId) {
    ViewHost host;
    ASSERT_EQ(host.open(smallSave()), 1);
    host.showTab(1);
    host.click(ids::kItemList, 0, 0);
    int runs = 0;
    platform::ScopedDialogRunner runner([&](QDialog& dialog) {
        ++runs;
        clickOk(dialog);
        return dialog.result();
    });
    choose(host, ids::kItemList, 0, ids::kItemAdd, ids::kPopupItems);
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(host.list(ids::kItemList).rowCount(), 3);
    const CItem added = host.save.equipList().ListAt(2).get();
    const CItem source = host.save.equipList().ListAt(0).get();
    // The goods records hold ids 10 and 11, so the next free id is 12.
    EXPECT_EQ(added.id, 12) << "one above the goods' ids 10 and 11";
    EXPECT_EQ(added.kind, source.kind);
    EXPECT_EQ(added.attrSlots, source.attrSlots);
    EXPECT_EQ(host.cell(ids::kItemList, 2, 4), "Str10");
}

// Double-clicking column 1 opens the item dialog. Switching the kind to coat also changes
// reference 0 and bag slot 0, while the ore in bag slot 2 stays as it is.
TEST(ViewItems, ModifyToAnotherKindCarriesRefAndBagSlot) {
    ViewHost host;
    ASSERT_EQ(host.open(smallSave()), 1);
    host.showTab(1);
    platform::ScopedDialogRunner runner([&](QDialog& dialog) {
        auto& items = dynamic_cast<CItemDialog&>(dialog);
        items.itemBox()->setCurrentIndex(items.itemBox()->findData(kCoat));
        clickOk(dialog);
        return dialog.result();
    });
    host.doubleClick(ids::kItemList, 0, 1);
    EXPECT_EQ(host.save.equipList().ListAt(0).get().kind, kCoat);
    EXPECT_EQ(host.cell(ids::kItemList, 0, 1), "Coat");
    EXPECT_EQ(host.save.itemRefAt(0), (ItemRef{kCoat, 1}));
    EXPECT_EQ(host.save.bagSlot(0).kind, kCoat);
    EXPECT_EQ(host.save.bagSlot(2).kind, kOre) << "slots of other items stay";
}

// The kind is changed inside the dialog, but Cancel must keep that change from reaching the row.
TEST(ViewItems, ModifyCancelledLeavesTheRow) {
    ViewHost host;
    ASSERT_EQ(host.open(smallSave()), 1);
    host.showTab(1);
    const CItem before = host.save.equipList().ListAt(0).get();
    int runs = 0;
    platform::ScopedDialogRunner runner([&](QDialog& dialog) {
        ++runs;
        auto& items = dynamic_cast<CItemDialog&>(dialog);
        items.itemBox()->setCurrentIndex(items.itemBox()->findData(kCoat));
        return int(ids::kCancel);
    });
    host.doubleClick(ids::kItemList, 0, 1);
    EXPECT_EQ(runs, 1) << "a double-click opens the item dialog";
    EXPECT_EQ(host.save.equipList().ListAt(0).get(), before);
}

// Return on row 1 opens the coat's dialog. Up moves to row 0, and keypad Enter, which Qt reports
// with KeypadModifier, opens the sword's dialog.
TEST(ViewKeys, EnterOnAnItemRowOpensItsDialog) {
    ViewHost host;
    ASSERT_EQ(host.open(smallSave()), 1);
    host.showTab(1);
    std::vector<std::int32_t> opened;
    platform::ScopedDialogRunner runner([&](QDialog& dialog) {
        auto& items = dynamic_cast<CItemDialog&>(dialog);
        // Records the kind the dialog starts with, which is the kind of the row it was opened for.
        opened.push_back(items.itemBox()->currentData().toInt());
        return int(ids::kCancel);
    });
    host.click(ids::kItemList, 1, 0);
    QTest::keyClick(&host.list(ids::kItemList), Qt::Key_Return);
    QTest::keyClick(&host.list(ids::kItemList), Qt::Key_Up);
    QTest::keyClick(&host.list(ids::kItemList), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(opened, (std::vector<std::int32_t>{kCoat, kSword}));
}

// Souls with values 0 to 3. Rows 0 and 2 are selected, and Delete leaves values 1 and 3.
TEST(ViewKeys, DeleteInTheSoulListDeletesTheSelectedSouls) {
    ViewHost host;
    SaveBuilder builder;
    for (int i = 0; i < 4; ++i) builder.soul({kFire, i});
    ASSERT_EQ(host.open(builder.build()), 1);
    host.showTab(3);
    host.click(ids::kSoulList, 0, 0);
    host.click(ids::kSoulList, 2, 0, Qt::LeftButton, Qt::ControlModifier);
    QTest::keyClick(&host.list(ids::kSoulList), Qt::Key_Delete);
    EXPECT_EQ(souls(host.save), (std::vector<SoulEntry>{{kFire, 1}, {kFire, 3}}));
    EXPECT_EQ(host.list(ids::kSoulList).rowCount(), 2);

    // The goods have nothing to delete: the key changes nothing there.
    host.showTab(2);
    // JoinSave serialises the whole save, so comparing bytes catches any change at all.
    const std::vector<unsigned char> before = host.save.JoinSave();
    host.click(ids::kConsumableList, 0, 0);
    QTest::keyClick(&host.list(ids::kConsumableList), Qt::Key_Delete);
    EXPECT_EQ(host.save.JoinSave(), before);
}

TEST(ViewItems, OkWithNothingChangedLeavesTheDocumentUnmodified) {
    ViewHost host;
    ASSERT_EQ(host.open(smallSave()), 1);
    host.showTab(1);
    // Counts the view's edited signals, which must fire only when the save really changes.
    QSignalSpy edited(&host.view, &CHLVT_EditView::edited);
    const std::vector<unsigned char> before = host.save.JoinSave();
    // Captured by reference, so setting it to true below changes what the same runner does on the
    // second double-click.
    bool changeSoul = false;
    platform::ScopedDialogRunner runner([&](QDialog& dialog) {
        auto& items = dynamic_cast<CItemDialog&>(dialog);
        if (changeSoul) items.soulBox()->setCurrentIndex(items.soulBox()->findData(kFrost));
        clickOk(dialog);
        return dialog.result();
    });
    host.doubleClick(ids::kItemList, 0, 1);
    EXPECT_EQ(host.save.JoinSave(), before);
    EXPECT_EQ(edited.count(), 0);

    changeSoul = true;
    host.doubleClick(ids::kItemList, 0, 1);
    EXPECT_EQ(host.save.equipList().ListAt(0).get().soulId, kFrost);
    EXPECT_EQ(edited.count(), 1);
}

// No save is opened. Every command still reports itself handled, but none opens a dialog or
// creates any data.
TEST(ViewCommands, NothingLoadedChangesNothingAndOpensNoDialog) {
    ViewHost host;
    int dialogs = 0;
    platform::ScopedDialogRunner runner([&](QDialog&) {
        ++dialogs;
        // Returns OK so that any dialog that did open would be accepted; only the count matters.
        return int(ids::kOk);
    });
    for (int id : {ids::kItemAdd, ids::kItemModify, ids::kItemCopyAttrs, ids::kItemPasteAttrs,
                   ids::kAttrAdd, ids::kAttrDelete, ids::kAttrModify}) {
        // Streaming id names the command in the failure message.
        EXPECT_TRUE(host.view.OnCommand(id)) << id;
    }
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(host.save.hasHeader());
    EXPECT_EQ(host.list(ids::kItemList).rowCount(), 0);
}

}  // namespace
