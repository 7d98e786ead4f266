// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLineEdit>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "catalogue/script_text.h"
#include "edit/app_state.h"
#include "edit/find_logic.h"
#include "edit/list_cell_number.h"
#include "edit/list_texts.h"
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
#include "ui/number_dialog.h"
#include "ui/selected_rows.h"
#include "ui/view_dialog_commands.h"

// The commands of the view's lists: items and their attributes, souls, and the
// quantities typed into the consumable and soul lists. Every edit goes to the editing
// model, which tells the view what it changed; a command that opens a dialog hands
// the model what the dialog answered on OK (view_dialog_commands.h). Without a
// loaded save there is nothing to edit, so every one of them does nothing then.

bool CHLVT_EditView::OnCommand(int id) {
    if (stateCommands::handles(id)) {
        // Read before apply, so that a change of save type can be told afterwards.
        const int saveType = state_.saveTypeSetting;
        stateCommands::apply(id, state_, settings_);
        // Choosing a script also switches Qt's own texts, redraws the view's texts and emits
        // scriptChosen.
        if (id == ids::kScriptSimplified || id == ids::kScriptTraditional) {
            platform::useQtTranslation(state_.textScript);
            showInScript();
            emit scriptChosen();
        }
        if (state_.saveTypeSetting != saveType) emit saveTypeChosen();
        return true;
    }
    // Every other command first has its page built, even an id that the switch below does not
    // handle.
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
        case ids::kGoodsSetQuantity:
        case ids::kGoodsSetAll:
            // Both commands share one path; the All variant works on every row the find filter
            // shows instead of on the selection.
            askQuantities(id == ids::kGoodsSetAll);
            return true;
        case ids::kSoulSetCount:
        case ids::kSoulSetAll:
            askSoulCounts(id == ids::kSoulSetAll);
            return true;
        case ids::kHelpKeys: {
            CKeyHelpDialog help(state_, this);
            platform::execDialog(help);
            return true;
        }
        case ids::kEditFind:
            // The find commands act on the current page's find bar and do nothing when there is
            // none.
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
    // Only settings commands get a check mark; the state of other commands is left untouched.
    if (stateCommands::handles(id)) state.checked = stateCommands::isChecked(id, state_);
}

void CHLVT_EditView::OnNotify(int controlId, int code) {
    // Only cell edits matter here; every other notification is ignored.
    if (code != ids::kNotifyCellChanged) return;
    // The basic page's lists share these ids and tell the view too: only the view's
    // own list, the one that tells, counts.
    CListCtrlEx* list = listById(controlId);
    if (list == nullptr || platform::notifyingControl() != list) return;
    // Each apply checks for itself that column 1 was the one edited.
    if (list == consumableList_) applyQuantityEdit();
    if (list == soulList_) applySoulValueEdit();
}

bool CHLVT_EditView::confirmGrowth(std::int64_t records, std::size_t kinds) {
    // Growth up to kConfirmGrowthRecords passes without a question. Above it the user is asked,
    // and the text also names the number of kinds when more than one kind grows.
    if (records <= list_values::kConfirmGrowthRecords) return true;
    const QString text =
        kinds > 1
            ? QString::fromStdString(scriptText(state_, strings::kConfirmGrowthMany))
                  .arg(records)
                  .arg(kinds)
            : QString::fromStdString(scriptText(state_, strings::kConfirmGrowth)).arg(records);
    return platform::askYesNo(this, text);
}

// An edited cell inside a selection of several rows applies to the whole selection; a cell outside
// it, or a selection of one, affects only that row. For example, editing row 4 with rows 2, 4 and
// 7 selected gives {2, 4, 7}, while editing row 5 gives {5}.
std::vector<int> CHLVT_EditView::rowsOfEdit(CListCtrlEx& list, int row) {
    if (!list.isRowSelected(row)) return {row};
    std::vector<int> rows = selected_rows::all(list);
    return rows.size() > 1 ? rows : std::vector<int>{row};
}

std::vector<int> CHLVT_EditView::shownRows(CListCtrlEx& list, int nameColumn) {
    // The rows the find filter leaves. The name column's texts are matched against the text of a
    // visible find bar under the list's parent; a hidden or absent bar gives empty text.
    const FindBar* bar = list.parentWidget()->findChild<FindBar*>();
    const std::string text =
        bar != nullptr && !bar->isHidden() ? bar->textBox()->text().toStdString() : std::string();
    return find_rows::matchingRows(
        list.rowCount(), text, [&list, nameColumn](int r) { return list.cellText(r, nameColumn); });
}

// ---- Items -------------------------------------------------------------------------

void CHLVT_EditView::addItem() {
    // Without a save header there is nothing to add to.
    if (!save_.hasHeader()) return;
    // A new item starts as a copy of the first selected one, or empty.
    CItem start;
    const int row = selected_rows::first(*itemList_);
    // A selected row past the end of the save's equipment list also starts the new item empty.
    if (row >= 0 && row < save_.equipList().size()) start = save_.equipList().ListAt(row).get();
    // The dialog's answer goes to the editor, and any refusal the editor returns is shown.
    if (const auto item = view_dialogs::editItem(catalogue_, this, start, false))
        showEditRefusal(this, state_, editor_.addItem(*item));
}

void CHLVT_EditView::modifyItem() {
    const int row = selected_rows::first(*itemList_);
    if (!save_.hasHeader() || row < 0 || row >= save_.equipList().size()) return;
    // Kept so that the dialog's answer can be compared with it.
    const CItem current = save_.equipList().ListAt(row).get();
    // OK with nothing changed stores nothing, so the document stays as it was.
    if (const auto item = view_dialogs::editItem(catalogue_, this, current, true);
        item && *item != current)
        showEditRefusal(this, state_, editor_.replaceItem(row, *item));
}

void CHLVT_EditView::copyAttributes() {
    const int row = selected_rows::first(*itemList_);
    if (row < 0 || row >= save_.equipList().size()) return;
    // Holds the whole item; pasting hands it, together with the target row, to the editor.
    clipboard_ = save_.equipList().ListAt(row).get();
}

void CHLVT_EditView::pasteAttributes() {
    const int row = selected_rows::first(*itemList_);
    // Nothing is pasted before a copy. With no selection, row is -1 and is passed to the editor as
    // it is.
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
    // The picker starts with soul id 0 and count 0.
    if (const auto soul = view_dialogs::pickSoul(catalogue_, this, {0, 0}))
        showEditRefusal(this, state_, editor_.addSoul(*soul));
}

void CHLVT_EditView::modifySoul() {
    const int row = selected_rows::first(*soulList_);
    // The row must fall inside the save's soul table, not only inside the list.
    if (!save_.hasHeader() || row < 0 || row >= save_.TableCount(layout::kSoulTable)) return;
    // The picker starts on the soul now in that row.
    if (const auto soul = view_dialogs::pickSoul(catalogue_, this, save_.soulAt(row)))
        showEditRefusal(this, state_, editor_.setSoul(row, *soul));
}

void CHLVT_EditView::deleteSouls() {
    // Unlike the other commands, this passes the selection straight to the editor without checks
    // of its own.
    showEditRefusal(this, state_, editor_.removeSouls(selected_rows::all(*soulList_)));
}

// ---- Typed numbers -----------------------------------------------------------------

void CHLVT_EditView::applyQuantityEdit() {
    // Only column 1 counts, and only a row that exists both in the list and in the save's item
    // list.
    const int row = consumableList_->GetEditRow();
    if (!save_.hasHeader() || consumableList_->GetEditColumn() != 1 || row < 0 ||
        row >= consumableList_->rowCount() || row >= save_.itemList().size()) {
        return;
    }
    // Only a number is a quantity: a cell emptied or left with other text keeps
    // what it held, rather than reading as 0 and taking every unit away.
    const std::optional<std::int64_t> wanted =
        cell_number::parseDigits(consumableList_->GetEditText());
    if (!wanted) {
        // Marks the edited row as changed so the list shows it afresh with the quantity it held.
        consumableList_->rowsChanged(row, row, consumableList_->rowCount());
        return;
    }
    // The typed number may go to the whole selection; see rowsOfEdit.
    setQuantities(rowsOfEdit(*consumableList_, row), *wanted);
}

void CHLVT_EditView::setQuantities(const std::vector<int>& rows, std::int64_t quantity) {
    const SItemList& goods = save_.itemList();
    std::vector<GoodsQuantity> quantities;
    quantities.reserve(rows.size());
    std::int64_t added = 0;
    // first and last start out of range so that the first kept row sets both; they bound the rows
    // to redraw if the user declines.
    int first = consumableList_->rowCount();
    int last = -1;
    for (const int row : rows) {
        // Rows past the end of the save's goods list are skipped.
        if (row < 0 || row >= goods.size()) continue;
        quantities.push_back({row, quantity});
        // Only growth counts toward the question, so a lowered quantity adds 0 rather than a
        // negative that would hide growth elsewhere. For example, +500 on one row and -300 on
        // another add up to 500.
        added += std::max<std::int64_t>(0, editor_.quantityGrowth(row, quantity));
        first = std::min(first, row);
        last = std::max(last, row);
    }
    if (quantities.empty()) return;
    // Every unit is a record of its own: a slip of the finger can add thousands, and
    // over many kinds they add up. The same quantity still runs the quantity pass, as
    // the tool's count does.
    if (!confirmGrowth(added, quantities.size())) {
        // Declined: the rows are shown afresh with what they held.
        consumableList_->rowsChanged(first, last, consumableList_->rowCount());
        return;
    }
    showEditRefusal(this, state_, editor_.setGoodsQuantities(quantities));
}

void CHLVT_EditView::askQuantities(bool everyShown) {
    if (!save_.hasHeader() || consumableList_ == nullptr) return;
    std::vector<int> rows =
        everyShown ? shownRows(*consumableList_, list_texts::nameColumnOf(ids::kConsumableList))
                   : selected_rows::all(*consumableList_);
    // Rows missing from the save's goods list are dropped before asking, so the count in the
    // prompt is the number of rows that will be edited.
    std::erase_if(rows, [this](int row) { return row >= save_.itemList().size(); });
    if (rows.empty()) return;
    const char* prompt = everyShown ? strings::kAskAllQuantity : strings::kAskQuantity;
    const auto quantity =
        askNumber(this, state_.textScript,
                  QString::fromStdString(scriptText(state_, prompt)).arg(rows.size()),
                  save_.itemList().ListAt(rows.front()).y);
    // Cancel or an empty box leaves everything as it was.
    if (quantity) setQuantities(rows, *quantity);
}

void CHLVT_EditView::applySoulValueEdit() {
    const int row = soulList_->GetEditRow();
    if (!save_.hasHeader() || soulList_->GetEditColumn() != 1 || row < 0 ||
        row >= soulList_->rowCount() || row >= save_.TableCount(layout::kSoulTable)) {
        return;
    }
    // Unlike a quantity, the cell text is not first checked for digits: whatever
    // cell_number::parse makes of it is applied.
    setSoulCounts(rowsOfEdit(*soulList_, row), cell_number::parse(soulList_->GetEditText()));
}

void CHLVT_EditView::setSoulCounts(const std::vector<int>& rows, std::int64_t count) {
    // A count is clamped into the range 0 to the int32 maximum, so 5000000000 becomes 2147483647
    // and -3 becomes 0.
    const auto value = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(count, 0, std::numeric_limits<std::int32_t>::max()));
    showEditRefusal(this, state_,
                    rows.size() == 1 ? editor_.setSoulValue(rows.front(), value)
                                     : editor_.setSoulValues(rows, value));
}

void CHLVT_EditView::askSoulCounts(bool everyShown) {
    if (!save_.hasHeader() || soulList_ == nullptr) return;
    std::vector<int> rows = everyShown
                                ? shownRows(*soulList_, list_texts::nameColumnOf(ids::kSoulList))
                                : selected_rows::all(*soulList_);
    const int souls = save_.TableCount(layout::kSoulTable);
    // Rows past the end of the save's soul table are dropped before asking.
    std::erase_if(rows, [souls](int row) { return row >= souls; });
    if (rows.empty()) return;
    const char* prompt = everyShown ? strings::kAskAllSoulCount : strings::kAskSoulCount;
    const auto count =
        askNumber(this, state_.textScript,
                  QString::fromStdString(scriptText(state_, prompt)).arg(rows.size()),
                  save_.soulAt(rows.front()).soulValue);
    if (count) setSoulCounts(rows, *count);
}
