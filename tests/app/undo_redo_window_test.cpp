// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTabBar>

#include "app/app_host.h"
#include "platform/menu_builder.h"
#include "platform/question_box.h"
#include "res/ids.h"

// Undo and redo in the window: real keys take each edit back and make it again,
// the menu names the step, the caption's mark follows, the lists keep selection.

namespace {

using namespace shell_fixture;

// Page indexes that showTab clicks: the goods page holds the consumables and the souls page the
// soul list.
constexpr int kGoodsTab = 2;
constexpr int kSoulsTab = 3;

// Adds helpers that drive the window the way a user does, on top of the save that SaveOpened
// opens.
struct Opened : SaveOpened<AppHost> {
    // Puts digits into the quantity column (column 1) of a row, the way a user edits a cell.
    void typeCell(CListCtrlEx& list, int row, const QString& digits) {
        const QPoint at = list.visualRect(list.model()->index(row, 1)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_TRUE(list.cellEditor()->isVisible());
        // cellEditor hands out a const editor, so the cast is needed to type into it.
        auto* editor = const_cast<QLineEdit*>(list.cellEditor());
        // Selecting first makes the digits replace the cell's text instead of adding to it.
        editor->selectAll();
        QTest::keyClicks(editor, digits);
        // Leaving the cell for its row's name commits it.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                          list.visualRect(list.model()->index(row, 0)).center());
        QApplication::processEvents();
    }
    // Sends a shortcut to the frame, then processes events so the edit has landed before the
    // checks.
    void keys(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(&frame(), key, modifiers);
        QApplication::processEvents();
    }
    // Refreshes the action's state before reading its text, so the text names the current undo or
    // redo step.
    QString menuText(int id) {
        QAction* a = action(id);
        platform::refreshCommandStates({a}, frame());
        return a->text();
    }
    // The whole save joined to bytes; comparing these snapshots tells one edit state from another.
    std::vector<unsigned char> bytes() const { return app->editor().save().JoinSave(); }
};

// Makes two edits, a goods quantity and then a soul quantity, and walks them back with Ctrl+Z and
// forward again.
TEST(UndoRedoWindow, KeysWalkTheEditsBackAndForthAndTheCaptionFollows) {
    Opened host;
    const auto opened = host.bytes();
    EXPECT_FALSE(host.action(ids::kEditUndo)->isEnabled());
    EXPECT_FALSE(host.action(ids::kEditRedo)->isEnabled());

    host.showTab(kGoodsTab);
    host.typeCell(*host.view().consumableList(), 1, "6");
    const auto oneEdit = host.bytes();
    ASSERT_NE(oneEdit, opened);
    host.showTab(kSoulsTab);
    host.typeCell(*host.view().soulList(), 0, "321");
    const auto twoEdits = host.bytes();
    ASSERT_NE(twoEdits, oneEdit);
    EXPECT_TRUE(host.frame().isWindowModified());
    // The undo text names the latest edit, the soul quantity.
    EXPECT_EQ(host.menuText(ids::kEditUndo), QString::fromUtf8("撤消(&U) 修改武魂数量"));

    host.keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(host.bytes(), oneEdit);
    EXPECT_EQ(host.menuText(ids::kEditUndo), QString::fromUtf8("撤消(&U) 修改数量"));
    EXPECT_EQ(host.menuText(ids::kEditRedo), QString::fromUtf8("重做(&R) 修改武魂数量"));
    host.keys(Qt::Key_Z, Qt::ControlModifier);
    // Two undos bring back exactly the bytes that were opened, so the modified mark clears.
    EXPECT_EQ(host.bytes(), opened);
    EXPECT_FALSE(host.frame().isWindowModified());
    EXPECT_FALSE(host.action(ids::kEditUndo)->isEnabled());
    // The list shows the quantity the save holds again.
    EXPECT_EQ(host.view().soulList()->cellText(0, 1),
              std::to_string(host.app->editor().save().soulAt(0).soulValue));

    // Ctrl+Y and Ctrl+Shift+Z both redo, one step each.
    host.keys(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(host.bytes(), oneEdit);
    EXPECT_TRUE(host.frame().isWindowModified());
    host.keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(host.bytes(), twoEdits);
    EXPECT_FALSE(host.action(ids::kEditRedo)->isEnabled());
    EXPECT_EQ(host.view().soulList()->cellText(0, 1), "321");
}

// A save makes the saved edit the clean state; undoing it marks the window modified, and redoing
// it clears the mark.
TEST(UndoRedoWindow, ASaveMovesTheCleanStateAndAnOpenStartsAfresh) {
    Opened host;
    host.showTab(kGoodsTab);
    host.typeCell(*host.view().consumableList(), 1, "6");
    host.action(ids::kFileSave)->trigger();
    EXPECT_FALSE(host.frame().isWindowModified());
    // The saved edit can still be taken back, which leaves the file's state.
    ASSERT_TRUE(host.action(ids::kEditUndo)->isEnabled());
    host.keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(host.frame().isWindowModified());
    host.keys(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_FALSE(host.frame().isWindowModified());

    // Opening the file again starts with empty undo and redo.
    host.chooser.openAnswers << host.path;
    host.action(ids::kFileOpen)->trigger();
    EXPECT_FALSE(host.action(ids::kEditUndo)->isEnabled());
    EXPECT_FALSE(host.action(ids::kEditRedo)->isEnabled());
}

// Row 1 is selected after row 2 is edited, so the undo and redo of row 2's edit must leave that
// selection in place.
TEST(UndoRedoWindow, TheListKeepsItsSelectionAcrossAnUndo) {
    Opened host;
    host.showTab(kSoulsTab);
    CListCtrlEx& souls = *host.view().soulList();
    host.typeCell(souls, 2, "55");
    souls.setRowSelected(1, true);
    host.keys(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(souls.isRowSelected(1));
    host.keys(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(souls.isRowSelected(1));
    EXPECT_EQ(souls.cellText(2, 1), "55");
}

}  // namespace
