// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/item_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/game_catalogue.h"
#include "platform/context_menu.h"
#include "platform/dialog_builder.h"
#include "platform/modal_dialog.h"
#include "res/ids.h"
#include "support/case_printer.h"
#include "support/temp_data_root.h"
#include "tests/ui/list_test_host.h"
#include "ui/combo_dialog.h"
#include "ui/list_ctrl_ex.h"

namespace {

using case_printer::PrintTo;

// key packs a type and an id into one int as type * 65536 + id, so key(2, 2) = 131074;
// DoubleClickModifiesTheSlot expects the picker to open with this value for the slot of type 2,
// code 2.
constexpr int key(int type, int id) { return type * 65536 + id; }

// Builds a record with id 3, kind 302 (hat in the fixture's list) and soul 102 (sword). slotCount
// takes the raw argument, but only the first min(attributes, kAttributeSlots) slots are filled, so
// a negative count fills none. Slot k gets type 2, code k, value 10 * (k + 1) and two more fields
// 100 + k and 200 + k. For example, itemWith(3) shows level0, level1 and level2 with 10, 20 and
// 30.
CItem itemWith(int attributes) {
    CItem item;
    item.id = 3;
    item.kind = 302;
    item.soulId = 102;
    item.slotCount = attributes;
    for (int k = 0; k < std::min(attributes, kAttributeSlots); ++k)
        item.attrSlots[k] = {2, k, 10 * (k + 1), 100 + k, 200 + k};
    return item;
}

// The user's side of the item dialog: clicks, keys and menu choices.
struct ItemHand {
    // Held by reference, so a hand is only valid while the runner's callback for this dialog is
    // running.
    CItemDialog& dialog;

    CListCtrlEx& list() const { return *dialog.attributeList(); }

    // QTest mouse events on the viewport need viewport coordinates, which the cell's visual
    // rectangle already gives.
    QPoint cellCentre(int row, int column) const {
        return list().visualRect(list().model()->index(row, column)).center();
    }
    void clickCell(int row, int column, Qt::KeyboardModifiers mods = {}) const {
        QTest::mouseClick(list().viewport(), Qt::LeftButton, mods, cellCentre(row, column));
    }
    // Opens the value editor of a row and types over its text.
    void typeValue(int row, const char* digits) const {
        // A plain click on column 1 opens the editor with all its text selected, so the keys typed
        // next replace the old value instead of adding to it.
        clickCell(row, 1);
        auto* editor = list().findChild<QLineEdit*>();
        // ASSERT in a void helper only returns from the helper; the failure is recorded and the
        // calling test goes on.
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isVisible());
        QTest::keyClicks(editor, digits);
    }
    // Right-clicks a row and chooses a command of the popup.
    void menuCommand(int row, int command) const {
        // The chooser holds only for this scope. It answers the popup with command when called
        // with position 1 and with 0 otherwise, so the right click below runs command on that row.
        platform::ScopedContextMenuChooser chooser(
            [command](const QMenu&, int position) { return position == 1 ? command : 0; });
        QTest::mouseClick(list().viewport(), Qt::RightButton, {}, cellCentre(row, 0));
    }
    void click(int buttonId) const {
        // The button is looked up by control id; a missing one fails the helper before any click.
        auto* button = qobject_cast<QPushButton*>(platform::findControl(dialog, buttonId));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    std::vector<std::string> column(int c) const {
        std::vector<std::string> out;
        // Reads every row's text in column c, top to bottom, so tests can compare a whole column
        // at once.
        for (int r = 0; r < list().rowCount(); ++r) out.push_back(list().cellText(r, c));
        return out;
    }
};

// What the picker does when the item dialog opens it: the values it was opened
// with, and the entry and number it is answered with (no entry: Cancel).
struct PickerScript {
    // Counts each opening, so tests can require that the picker never opened or opened a set
    // number of times.
    int opened = 0;
    // The picker's m_nValue on opening: 0 when adding, and key(type, code) of the row when
    // modifying, as the tests expect.
    std::int32_t valueIn = 0;
    // The picker's m_nNumber on opening: the row's value when modifying, 0 when adding.
    std::int32_t numberIn = 0;
    // Texts of the number and entry boxes as first shown, read before any key is sent.
    std::string numberShown;
    std::string entryShown;
    // The entry index counted from the top after Home. Below 0, the picker is answered with Cancel
    // and left untouched.
    int chooseEntry = -1;
    // Typed over the number box's whole text before OK is clicked.
    std::string typeNumber;
};

// Runs the item dialog: act drives it and may open the picker, which follows the script.
int runItemDialog(CItemDialog& dialog, PickerScript& picker,
                  const std::function<void(ItemHand&)>& act) {
    // The runner answers every modal dialog shown while it lives. A CComboDialog is the picker and
    // follows the script; any other dialog is taken as the item dialog and driven by act.
    platform::ScopedDialogRunner runner([&](QDialog& shown) {
        if (auto* combo = qobject_cast<CComboDialog*>(&shown)) {
            ++picker.opened;
            // Values are copied before any key is sent, so they show what the picker was opened
            // with.
            picker.valueIn = combo->m_nValue;
            picker.numberIn = combo->m_nNumber;
            picker.numberShown = combo->numberBox()->text().toStdString();
            picker.entryShown = combo->entryBox()->currentText().toStdString();
            if (picker.chooseEntry < 0) return static_cast<int>(ids::kCancel);
            combo->entryBox()->setFocus();
            // Home puts the box on its first entry, so chooseEntry presses of Down reach that
            // index whatever entry the picker opened on; 4 reaches power in the fixture's list.
            QTest::keyClick(combo->entryBox(), Qt::Key_Home);
            for (int i = 0; i < picker.chooseEntry; ++i)
                QTest::keyClick(combo->entryBox(), Qt::Key_Down);
            // selectAll makes the typed digits replace the shown number instead of being inserted
            // beside it.
            combo->numberBox()->selectAll();
            QTest::keyClicks(combo->numberBox(), picker.typeNumber.c_str());
            QTest::mouseClick(qobject_cast<QPushButton*>(platform::findControl(*combo, ids::kOk)),
                              Qt::LeftButton);
            // The picker's own result after its OK click is what its exec returns to the item
            // dialog.
            return combo->result();
        }
        // static_cast relies on the only other dialog shown being the CItemDialog under test.
        ItemHand hand{static_cast<CItemDialog&>(shown)};
        act(hand);
        // If act left the dialog open, Cancel closes it so exec can return. A dialog already
        // closed by OK or Cancel keeps its result.
        if (shown.isVisible()) hand.click(ids::kCancel);
        return shown.result();
    });
    // execDialog goes through the runner above, so act runs while the dialog is modal and the
    // return value is the dialog's result.
    return platform::execDialog(dialog);
}

class ItemDialogTest : public ::testing::Test {
  protected:
    ItemDialogTest() {
        // Four items, two souls (101 blade, 102 sword) and five attribute names: type 2 with ids 0
        // to 3, and type 0 with id 9.
        root.writeList(0, 0, "ItemDataList.dat",
                       "1 pill a 0.1 i 5 e 0 1\n"
                       "301 sabre a 1 i 5 e 4 1\n"
                       "50 ore a 1 i 5 e 12 1\n"
                       "302 hat a 1 i 5 e 10 1\n");
        root.writeList(0, 0, "SoulDataList.dat", "101 blade 0 0 0 0 0 x\n102 sword 0 0 0 1 0 x\n");
        root.writeList(0, 0, "ItemSkillDataList.txt",
                       "2 0 level0 u\n2 1 level1 u\n2 2 level2 u\n2 3 level3 u\n0 9 power u\n");
        // The catalogue must be pointed at the root before load, which reads the lists written
        // above.
        catalogue.setDataRoot(root.path());
        catalogue.load(0, 0);
    }

    TempDataRoot root;
    GameCatalogue catalogue;
    // One script per test. Its default chooseEntry of -1 cancels every picker opening.
    PickerScript picker;
};

// Opening shows the record's kind, soul and slots. The soul box starts with a no-soul entry before
// the souls, and the fallback Cancel leaves the record as it was.
TEST_F(ItemDialogTest, OpensOnTheRecord) {
    CItem item = itemWith(3);
    const CItem before = item;
    CItemDialog dialog(catalogue, item);
    const int result = runItemDialog(dialog, picker, [](ItemHand& hand) {
        QComboBox& items = *hand.dialog.itemBox();
        EXPECT_EQ(items.count(), 2);  // the pill and the ore are goods
        EXPECT_EQ(items.currentText().toStdString(), "hat");
        EXPECT_EQ(hand.dialog.soulBox()->itemText(0).toStdString(), "无");
        EXPECT_EQ(hand.dialog.soulBox()->currentText().toStdString(), "sword");
        EXPECT_EQ(hand.column(0), (std::vector<std::string>{"level0", "level1", "level2"}));
        EXPECT_EQ(hand.column(1), (std::vector<std::string>{"10", "20", "30"}));
        EXPECT_EQ(hand.list().columnCount(), 2);
        EXPECT_EQ(hand.list().columnWidth(0), 115);
        EXPECT_EQ(hand.list().columnWidth(1), 45);
    });
    EXPECT_EQ(result, ids::kCancel);
    // Cancel must leave the record equal to the copy taken before the dialog was built.
    EXPECT_EQ(item, before);
}

// The attribute list's titles are texts of ours: they follow the window's script, the
// one its lists are read in.
TEST_F(ItemDialogTest, AttributeTitlesAreInTheWindowsScript) {
    // Scripts 0 and 1 expect different written forms of the same two titles, so loading the
    // catalogue in another script must change them.
    const std::pair<int, std::vector<std::string>> cases[] = {{0, {"属性", "数值"}},
                                                              {1, {"屬性", "數值"}}};
    for (const auto& [script, titles] : cases) {
        catalogue.load(0, script);
        CItem item = itemWith(1);
        // The dialog is only built, never run; the headers are read straight from the list's
        // model.
        CItemDialog dialog(catalogue, item);
        auto* list = qobject_cast<CListCtrlEx*>(platform::findControl(dialog, ids::kAttributeList));
        ASSERT_NE(list, nullptr);
        for (int c = 0; c < 2; ++c) {
            EXPECT_EQ(list->model()->headerData(c, Qt::Horizontal).toString().toStdString(),
                      titles[static_cast<std::size_t>(c)])
                << script << " " << c;
        }
    }
}

TEST_F(ItemDialogTest, TypedValueStoredOnOk) {
    CItem item = itemWith(3);
    CItemDialog dialog(catalogue, item);
    const int result = runItemDialog(dialog, picker, [](ItemHand& hand) {
        // Row 1 is typed 77. Clicking OK moves the focus, which commits the open edit before the
        // dialog stores the rows.
        hand.typeValue(1, "77");
        hand.click(ids::kOk);
    });
    EXPECT_EQ(result, ids::kOk);
    EXPECT_EQ(item.attrSlots[1].attrValue, 77);
    // Slot 0 keeps its 10 and slotCount its 3: only the edited value changes.
    EXPECT_EQ(item.attrSlots[0].attrValue, 10);
    EXPECT_EQ(item.slotCount, 3);
}

TEST_F(ItemDialogTest, EnterInTheValueEditorThenOkStoresTheValue) {
    CItem item = itemWith(3);
    CItemDialog dialog(catalogue, item);
    const int result = runItemDialog(dialog, picker, [](ItemHand& hand) {
        hand.typeValue(1, "77");
        auto* editor = hand.list().findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // Return commits the edit. The guard lets the test go on whether or not Return also closed
        // the dialog.
        QTest::keyClick(editor, Qt::Key_Return);
        // OK from the keyboard: a click would move the focus, and the focus leaving
        // the editor commits it by itself.
        if (hand.dialog.isVisible()) {
            auto* ok = qobject_cast<QPushButton*>(platform::findControl(hand.dialog, ids::kOk));
            ASSERT_NE(ok, nullptr);
            QTest::keyClick(ok, Qt::Key_Space);
        }
    });
    EXPECT_EQ(result, ids::kOk);
    EXPECT_EQ(item.attrSlots[1].attrValue, 77);
    EXPECT_EQ(item.attrSlots[0].attrValue, 10);
}

TEST_F(ItemDialogTest, TypedValueKeptWhenAddingAnAttribute) {
    CItem item = itemWith(3);
    CItemDialog dialog(catalogue, item);
    picker.chooseEntry = 4;  // "power", type 0 id 9
    picker.typeNumber = "12";
    runItemDialog(dialog, picker, [](ItemHand& hand) {
        hand.typeValue(0, "55");
        // The right press on row 2 commits the open 55 before the popup, and Add appends the
        // picked attribute after the last row.
        hand.menuCommand(2, ids::kAttrAdd);
        EXPECT_EQ(hand.column(0),
                  (std::vector<std::string>{"level0", "level1", "level2", "power"}));
        EXPECT_EQ(hand.column(1), (std::vector<std::string>{"55", "20", "30", "12"}));
    });
    EXPECT_EQ(picker.opened, 1);
    // Adding opens the picker with value and number 0, unlike modifying, which passes the row's
    // key and value.
    EXPECT_EQ(picker.valueIn, 0);
    EXPECT_EQ(picker.numberIn, 0);
    // No OK is clicked and the fallback Cancel ends the dialog, yet the 55 and the new slot are in
    // the record: adding writes the rows into the item at once.
    EXPECT_EQ(item.attrSlots[0].attrValue, 55);
    EXPECT_EQ(item.slotCount, 4);
    // The new slot takes the picked type 0, id 9 and number 12, with its last two fields zero.
    EXPECT_EQ(item.attrSlots[3], (AttributeSlot{0, 9, 12, 0, 0}));
}

TEST_F(ItemDialogTest, TwentyRowsRefuseAnother) {
    CItem item = itemWith(20);
    const CItem before = item;
    CItemDialog dialog(catalogue, item);
    // An entry is scripted so that any opening would change the record; opened staying 0 shows the
    // add is refused before the picker.
    picker.chooseEntry = 0;
    runItemDialog(dialog, picker, [](ItemHand& hand) {
        hand.menuCommand(0, ids::kAttrAdd);
        EXPECT_EQ(hand.list().rowCount(), 20);
    });
    EXPECT_EQ(picker.opened, 0);
    EXPECT_EQ(item, before);
}

TEST_F(ItemDialogTest, DeleteSelectedRowsZeroAndTwoOfFour) {
    CItem item = itemWith(4);
    const CItem before = item;
    CItemDialog dialog(catalogue, item);
    runItemDialog(dialog, picker, [](ItemHand& hand) {
        hand.clickCell(0, 0);
        // Row 0 is selected by a click and row 2 is added to the selection with Ctrl. The menu is
        // raised on row 2, so both stay selected.
        hand.clickCell(2, 0, Qt::ControlModifier);
        hand.menuCommand(2, ids::kAttrDelete);
        EXPECT_EQ(hand.column(0), (std::vector<std::string>{"level1", "level3"}));
    });
    EXPECT_EQ(item.slotCount, 2);
    // The remaining slots move up in order (1 to 0, 3 to 1), and the freed tail slots are cleared
    // to AttributeSlot{}, again without OK.
    EXPECT_EQ(item.attrSlots[0], before.attrSlots[1]);
    EXPECT_EQ(item.attrSlots[1], before.attrSlots[3]);
    EXPECT_EQ(item.attrSlots[2], AttributeSlot{});
    EXPECT_EQ(item.attrSlots[3], AttributeSlot{});
}

TEST_F(ItemDialogTest, DeleteAndModifyWithoutSelectionDoNothing) {
    CItem item = itemWith(2);
    const CItem before = item;
    CItemDialog dialog(catalogue, item);
    picker.chooseEntry = 0;
    runItemDialog(dialog, picker, [](ItemHand& hand) {
        // OnCommand is called directly, so no click selects a row. With chooseEntry 0 scripted,
        // any picker opening would have changed the record.
        hand.dialog.OnCommand(ids::kAttrDelete);
        hand.dialog.OnCommand(ids::kAttrModify);
        EXPECT_EQ(hand.list().rowCount(), 2);
    });
    EXPECT_EQ(picker.opened, 0);
    EXPECT_EQ(item, before);
}

TEST_F(ItemDialogTest, DoubleClickModifiesTheSlot) {
    CItem item = itemWith(3);
    CItemDialog dialog(catalogue, item);
    picker.chooseEntry = 3;  // "level3"
    picker.typeNumber = "8";
    runItemDialog(dialog, picker, [](ItemHand& hand) {
        // A double click on row 2's first column acts as Modify on that row.
        QTest::mouseDClick(hand.list().viewport(), Qt::LeftButton, {}, hand.cellCentre(2, 0));
        EXPECT_EQ(hand.column(0), (std::vector<std::string>{"level0", "level1", "level3"}));
    });
    EXPECT_EQ(picker.opened, 1);
    // key(2, 2) = 2 * 65536 + 2 = 131074 is slot 2's packed type and code, and 30 is its value.
    EXPECT_EQ(picker.valueIn, key(2, 2));
    EXPECT_EQ(picker.numberIn, 30);
    EXPECT_EQ(picker.entryShown, "level2");
    EXPECT_EQ(picker.numberShown, "30");
    // Modify replaces type, code and number with the picked level3 (type 2, id 3) and 8, and keeps
    // the slot's last two fields, 102 and 202.
    EXPECT_EQ(item.attrSlots[2], (AttributeSlot{2, 3, 8, 102, 202}));
}

TEST_F(ItemDialogTest, CancelledPickerChangesNothing) {
    CItem item = itemWith(3);
    const CItem before = item;
    CItemDialog dialog(catalogue, item);
    runItemDialog(dialog, picker, [](ItemHand& hand) {
        hand.clickCell(1, 0);
        // Both commands open the picker, which the default script cancels, so the record stays as
        // before.
        hand.menuCommand(1, ids::kAttrModify);
        hand.menuCommand(1, ids::kAttrAdd);
    });
    EXPECT_EQ(picker.opened, 2);
    EXPECT_EQ(item, before);
}

TEST_F(ItemDialogTest, NoSoulAndAnotherItemStoredOnOk) {
    CItem item = itemWith(1);
    CItemDialog dialog(catalogue, item);
    runItemDialog(dialog, picker, [](ItemHand& hand) {
        hand.dialog.soulBox()->setFocus();
        // Home moves each combo to its first entry. For the soul box that is the no-soul entry,
        // stored as -1; for the item box it is the first listed item, kind 301.
        QTest::keyClick(hand.dialog.soulBox(), Qt::Key_Home);
        hand.dialog.itemBox()->setFocus();
        QTest::keyClick(hand.dialog.itemBox(), Qt::Key_Home);
        hand.click(ids::kOk);
    });
    EXPECT_EQ(item.soulId, -1);
    EXPECT_EQ(item.kind, 301);
}

TEST_F(ItemDialogTest, UnknownKindAndSoulKeptOnOk) {
    CItem item = itemWith(0);
    item.kind = 999;
    item.soulId = 4444;
    CItemDialog dialog(catalogue, item);
    runItemDialog(dialog, picker, [](ItemHand& hand) {
        // Kind 999 and soul 4444 are in no list, so neither box has a current entry. OK must then
        // keep the record's numbers.
        EXPECT_EQ(hand.dialog.itemBox()->currentIndex(), -1);
        EXPECT_EQ(hand.dialog.soulBox()->currentIndex(), -1);
        hand.click(ids::kOk);
    });
    EXPECT_EQ(item.kind, 999);
    EXPECT_EQ(item.soulId, 4444);
}

TEST_F(ItemDialogTest, EnterOnARowNotBeingEditedIsOk) {
    CItem item = itemWith(3);
    CItemDialog dialog(catalogue, item);
    const int result = runItemDialog(dialog, picker, [](ItemHand& hand) {
        // The focus checks below need an active window, so the test waits for one before sending
        // keys.
        hand.dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&hand.dialog));
        hand.typeValue(1, "77");
        auto* editor = hand.list().findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // The first Enter ends the edit and leaves the dialog open, on the list.
        QTest::keyClick(editor, Qt::Key_Return);
        ASSERT_TRUE(hand.dialog.isVisible());
        EXPECT_TRUE(hand.list().hasFocus());
        // F2 still opens the value; Escape closes it again.
        QTest::keyClick(&hand.list(), Qt::Key_F2);
        EXPECT_TRUE(editor->isVisible());
        QTest::keyClick(editor, Qt::Key_Escape);
        ASSERT_TRUE(hand.dialog.isVisible());
        // With no edit open, Return on the list acts as OK. The 77 stored is the one committed by
        // the first Return; Escape only closed the reopened edit.
        QTest::keyClick(&hand.list(), Qt::Key_Return);
    });
    EXPECT_EQ(result, ids::kOk);
    EXPECT_EQ(item.attrSlots[1].attrValue, 77);
}

TEST_F(ItemDialogTest, DeleteKeyDeletesTheSelectedRows) {
    CItem item = itemWith(4);
    const CItem before = item;
    CItemDialog dialog(catalogue, item);
    runItemDialog(dialog, picker, [](ItemHand& hand) {
        hand.clickCell(0, 0);
        hand.clickCell(2, 0, Qt::ControlModifier);
        // Delete on the list removes the selected rows 0 and 2, just as the menu command does.
        QTest::keyClick(&hand.list(), Qt::Key_Delete);
        EXPECT_EQ(hand.column(0), (std::vector<std::string>{"level1", "level3"}));
        // In the value editor the key belongs to the text.
        hand.typeValue(0, "123");
        auto* editor = hand.list().findChild<QLineEdit*>();
        QTest::keyClick(editor, Qt::Key_Home);
        QTest::keyClick(editor, Qt::Key_Delete);
        // After typing 123, Home then Delete removes the first digit, giving 23, and the list
        // still has two rows.
        EXPECT_EQ(editor->text(), "23");
        EXPECT_EQ(hand.list().rowCount(), 2);
    });
    // The record holds the two rows from the deletion, though the dialog ends on the fallback
    // Cancel.
    EXPECT_EQ(item.slotCount, 2);
    EXPECT_EQ(item.attrSlots[0].attrCode, before.attrSlots[1].attrCode);
}

TEST_F(ItemDialogTest, TabGoesFromTheListThroughTheBoxesToOkThenCancel) {
    CItem item = itemWith(2);
    CItemDialog dialog(catalogue, item);
    std::vector<int> order;
    runItemDialog(dialog, picker, [&order](ItemHand& hand) {
        hand.dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&hand.dialog));
        hand.clickCell(0, 0);
        ASSERT_TRUE(hand.list().hasFocus());
        // Five Tabs from the list visit the item box, the soul box, OK and Cancel, then wrap back
        // to the list.
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(hand.dialog.focusWidget(), Qt::Key_Tab);
            order.push_back(platform::controlIdOf(*hand.dialog.focusWidget()));
        }
    });
    EXPECT_EQ(order, (std::vector<int>{ids::kItemKindCombo, ids::kSoulCombo, ids::kOk, ids::kCancel,
                                       ids::kAttributeList}));
}

TEST_F(ItemDialogTest, CaptionNamesTheItemItModifies) {
    for (const bool modifying : {false, true}) {
        SCOPED_TRACE(modifying);
        CItem item = itemWith(1);
        CItemDialog dialog(catalogue, item);
        // Set before the dialog runs, since the caption is read while it is shown.
        dialog.setModifying(modifying);
        QString shown;
        runItemDialog(dialog, picker,
                      [&shown](ItemHand& hand) { shown = hand.dialog.windowTitle(); });
        // When modifying, the caption adds the record's id and item name, 3 and hat from itemWith.
        EXPECT_EQ(shown.toStdString(), modifying ? "物品 - 3 hat" : "物品");
    }
}

TEST_F(ItemDialogTest, AltLettersPressOkAndCancel) {
    const struct {
        Qt::Key key;
        int result;
        std::int32_t storedValue;
    } rows[] = {{Qt::Key_O, ids::kOk, 77}, {Qt::Key_C, ids::kCancel, 20}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.result);
        CItem item = itemWith(3);
        CItemDialog dialog(catalogue, item);
        const int result = runItemDialog(dialog, picker, [&row](ItemHand& hand) {
            hand.dialog.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&hand.dialog));
            hand.typeValue(1, "77");
            // The key goes to the open value editor, so the mnemonic must reach the buttons from
            // inside it.
            QTest::keyClick(hand.dialog.focusWidget(), row.key, Qt::AltModifier);
            // A button pressed by its key shows itself down a moment before it acts.
            EXPECT_TRUE(list_test::waitFor([&hand] { return !hand.dialog.isVisible(); }, 5000));
        });
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(item.attrSlots[1].attrValue, row.result == ids::kOk ? 77 : 20);
    }
}

// A slotCount as read from a record, with the number of rows the dialog must show for it.
struct DamagedCase {
    const char* name;
    int slotCount;
    int rows;
};

class ItemDialogDamaged : public ItemDialogTest,
                          public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(ItemDialogDamaged, ShowsOnlyTheRecordsSlots) {
    // itemWith fills no slot for a negative count and at most kAttributeSlots otherwise, so every
    // row shown has data behind it.
    CItem item = itemWith(GetParam().slotCount);
    CItemDialog dialog(catalogue, item);
    runItemDialog(dialog, picker, [](ItemHand& hand) {
        EXPECT_EQ(hand.list().rowCount(), GetParam().rows);
        hand.click(ids::kOk);
    });
    // Storing writes only the slots shown; the count is left as the save had it.
    EXPECT_EQ(item.slotCount, GetParam().slotCount);
}

// A count of -2 shows no rows, while 21 and 100000 are cut to 20 rows. Test names come from the
// name field.
INSTANTIATE_TEST_SUITE_P(Counts, ItemDialogDamaged,
                         ::testing::Values(DamagedCase{"Negative", -2, 0},
                                           DamagedCase{"AboveSlots", 21, 20},
                                           DamagedCase{"Huge", 100000, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
