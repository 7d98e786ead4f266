// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdint>
#include <optional>

#include "catalogue/app_state.h"
#include "catalogue/script_text.h"
#include "edit/list_cell_number.h"
#include "edit/save_editor.h"
#include "platform/command_target.h"
#include "platform/modal_dialog.h"
#include "platform/qt_translation.h"
#include "platform/question_box.h"
#include "res/ids.h"
#include "res/list_ctrl_values.h"
#include "res/strings.h"
#include "save/save_file.h"
#include "settings/state_commands.h"
#include "ui/edit_refusal.h"
#include "ui/find_bar.h"
#include "ui/key_help.h"
#include "ui/list_ctrl_ex.h"
#include "ui/main_view.h"
#include "ui/selected_rows.h"
#include "ui/view_dialog_commands.h"

// The commands of the view's lists: items and their attributes, souls, and the
// quantities typed into the consumable and soul lists. Every edit goes to the editing
// model, which tells the view what it changed; a command that opens a dialog hands
// the model what the dialog answered on OK (view_dialog_commands.h). Without a
// loaded save there is nothing to edit, so every one of them does nothing then.

bool CHLVT_EditView::OnCommand(int id) {
    if (stateCommands::handles(id)) {
        const int saveType = state_.saveTypeSetting;
        stateCommands::apply(id, state_, settings_);
        if (id == ids::kScriptSimplified || id == ids::kScriptTraditional) {
            platform::useQtTranslation(state_.textScript);
            showInScript();
            emit scriptChosen();
        }
        if (state_.saveTypeSetting != saveType) emit saveTypeChosen();
        return true;
    }
    buildPageFor(id);
    switch (id) {
        case ids::kItemAdd:
            addItem();
            return true;
        case ids::kItemModify:
            modifyItem();
            return true;
        case ids::kItemCopyAttrs:
            copyAttributes();
            return true;
        case ids::kItemPasteAttrs:
            pasteAttributes();
            return true;
        case ids::kItemDelete:
            deleteItems();
            return true;
        case ids::kAttrAdd:
            addSoul();
            return true;
        case ids::kAttrDelete:
            deleteSouls();
            return true;
        case ids::kAttrModify:
            modifySoul();
            return true;
        case ids::kHelpKeys: {
            CKeyHelpDialog help(state_, this);
            platform::execDialog(help);
            return true;
        }
        case ids::kEditFind:
            if (FindBar* bar = currentFindBar()) bar->open();
            return true;
        case ids::kEditFindNext:
            if (FindBar* bar = currentFindBar()) bar->find(find_rows::Direction::Next);
            return true;
        default:
            return false;
    }
}

void CHLVT_EditView::OnUpdateCommand(int id, platform::CommandState& state) {
    if (stateCommands::handles(id)) state.checked = stateCommands::isChecked(id, state_);
}

void CHLVT_EditView::OnNotify(int controlId, int code) {
    if (code != ids::kNotifyCellChanged) return;
    // The basic page's lists share these ids and tell the view too: only the view's
    // own list, the one that tells, counts.
    CListCtrlEx* list = listById(controlId);
    if (list == nullptr || platform::notifyingControl() != list) return;
    if (list == consumableList_) applyQuantityEdit();
    if (list == soulList_) applySoulValueEdit();
}

bool CHLVT_EditView::confirmGrowth(std::int64_t records) {
    if (records <= list_values::kConfirmGrowthRecords) return true;
    const QString text =
        QString::fromStdString(scriptText(state_, strings::kConfirmGrowth)).arg(records);
    return platform::askYesNo(this, text);
}

// ---- Items -------------------------------------------------------------------------

void CHLVT_EditView::addItem() {
    if (!save_.hasHeader()) return;
    // A new item starts as a copy of the first selected one, or empty.
    CItem start;
    const int row = selected_rows::first(*itemList_);
    if (row >= 0 && row < save_.equipList().size()) start = save_.equipList().ListAt(row).get();
    if (const auto item = view_dialogs::editItem(catalogue_, this, start, false))
        showEditRefusal(this, state_, editor_.addItem(*item));
}

void CHLVT_EditView::modifyItem() {
    const int row = selected_rows::first(*itemList_);
    if (!save_.hasHeader() || row < 0 || row >= save_.equipList().size()) return;
    const CItem current = save_.equipList().ListAt(row).get();
    // OK with nothing changed stores nothing, so the document stays as it was.
    if (const auto item = view_dialogs::editItem(catalogue_, this, current, true);
        item && *item != current)
        showEditRefusal(this, state_, editor_.replaceItem(row, *item));
}

void CHLVT_EditView::copyAttributes() {
    const int row = selected_rows::first(*itemList_);
    if (row < 0 || row >= save_.equipList().size()) return;
    clipboard_ = save_.equipList().ListAt(row).get();
}

void CHLVT_EditView::pasteAttributes() {
    const int row = selected_rows::first(*itemList_);
    if (clipboard_) showEditRefusal(this, state_, editor_.pasteAttributes(row, *clipboard_));
}

void CHLVT_EditView::deleteItems() {
    const std::vector<int> rows = selected_rows::all(*itemList_);
    if (!save_.hasHeader() || rows.empty()) return;
    const QString question =
        QString::fromStdString(scriptText(state_, strings::kConfirmDeleteItems)).arg(rows.size());
    if (platform::askYesNo(this, question))
        showEditRefusal(this, state_, editor_.removeItems(rows));
}

// ---- Souls -------------------------------------------------------------------------

void CHLVT_EditView::addSoul() {
    if (!save_.hasHeader()) return;
    if (const auto soul = view_dialogs::pickSoul(catalogue_, this, {0, 0}))
        showEditRefusal(this, state_, editor_.addSoul(*soul));
}

void CHLVT_EditView::modifySoul() {
    const int row = selected_rows::first(*soulList_);
    if (!save_.hasHeader() || row < 0 || row >= save_.TableCount(layout::kSoulTable)) return;
    if (const auto soul = view_dialogs::pickSoul(catalogue_, this, save_.soulAt(row)))
        showEditRefusal(this, state_, editor_.setSoul(row, *soul));
}

void CHLVT_EditView::deleteSouls() {
    showEditRefusal(this, state_, editor_.removeSouls(selected_rows::all(*soulList_)));
}

// ---- Typed numbers -----------------------------------------------------------------

void CHLVT_EditView::applyQuantityEdit() {
    const int row = consumableList_->GetEditRow();
    if (!save_.hasHeader() || consumableList_->GetEditColumn() != 1 || row < 0 ||
        row >= consumableList_->rowCount() || row >= save_.itemList().size()) {
        return;
    }
    // Only a number is a quantity: a cell emptied or left with other text keeps
    // what it held, rather than reading as 0 and taking every unit away.
    const std::optional<std::int64_t> wanted =
        cell_number::parseDigits(consumableList_->GetEditText());
    // Every unit is a record of its own: a slip of the finger can add thousands. The
    // same quantity still runs the quantity pass, as the tool's count does.
    if (!wanted || !confirmGrowth(editor_.quantityGrowth(row, *wanted))) {
        consumableList_->rowsChanged(row, row, consumableList_->rowCount());
        return;
    }
    showEditRefusal(this, state_, editor_.setGoodsQuantity(row, *wanted));
}

void CHLVT_EditView::applySoulValueEdit() {
    const int row = soulList_->GetEditRow();
    if (!save_.hasHeader() || soulList_->GetEditColumn() != 1 || row < 0 ||
        row >= soulList_->rowCount() || row >= save_.TableCount(layout::kSoulTable)) {
        return;
    }
    showEditRefusal(this, state_,
                    editor_.setSoulValue(row, cell_number::parse(soulList_->GetEditText())));
}
