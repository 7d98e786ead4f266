#include <QLineEdit>
#include <utility>
#include <vector>

#include "app/core/state_commands.h"
#include "catalogue/app_state.h"
#include "res/ids.h"
#include "save/save_file.h"
#include "save/soul_rows.h"
#include "ui/item_edit_refusal.h"
#include "ui/list_cell_number.h"
#include "ui/list_ctrl_ex.h"
#include "ui/main_view.h"
#include "ui/view_item_kind.h"

// The commands of the view's lists: items and their attributes, souls, and the
// quantities typed into the consumable and soul lists. Every edit works on the save
// in memory and ends by redrawing what it changed. Without a loaded save there is
// nothing to edit, so every one of them does nothing then.

bool CHLVT_EditView::OnCommand(int id) {
    if (stateCommands::handles(id)) {
        stateCommands::apply(id, state_, settings_);
        return true;
    }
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
        case ids::kAttrAdd:
            addSoul();
            return true;
        case ids::kAttrDelete:
            deleteSouls();
            return true;
        case ids::kAttrModify:
            modifySoul();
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
    // The basic page's lists share these ids and tell the view too; only an edit of
    // the view's own list, whose editor is still open while it tells, counts.
    CListCtrlEx* list = listById(controlId);
    if (list == nullptr || list->cellEditor() == nullptr || list->cellEditor()->isHidden()) return;
    if (list == consumableList_) applyQuantityEdit();
    if (list == soulList_) applySoulValueEdit();
}

int CHLVT_EditView::firstSelectedRow(CListCtrlEx& list) {
    return list.CollectSelectedRows() > 0 ? list.SelectedRow(1) : -1;
}

void CHLVT_EditView::redraw(CListCtrlEx& list, int rows) {
    std::vector<int> selected;
    for (int i = 1, n = list.CollectSelectedRows(); i <= n; ++i)
        selected.push_back(list.SelectedRow(i));
    list.setRowCount(rows);
    for (int row : selected) {
        if (row < rows) list.setRowSelected(row, true);
    }
}

// ---- Items -------------------------------------------------------------------------

void CHLVT_EditView::copyAttributes() {
    const int row = firstSelectedRow(*itemList_);
    if (row < 0 || row >= save_.equipList().size()) return;
    clipboard_ = save_.equipList().ListAt(row).get();
}

void CHLVT_EditView::pasteAttributes() {
    const int row = firstSelectedRow(*itemList_);
    if (!clipboard_ || row < 0 || row >= save_.equipList().size()) return;
    const EquipItem target = save_.equipList().ListAt(row);
    CItem item = target.get();
    item.slotCount = clipboard_->slotCount;
    item.attrSlots = clipboard_->attrSlots;
    target.set(item);
    redraw(*itemList_, save_.equipList().size());
}

// ---- Souls -------------------------------------------------------------------------

void CHLVT_EditView::deleteSouls() {
    const int n = soulList_->CollectSelectedRows();
    if (n == 0 || !save_.hasHeader()) return;
    std::vector<int> rows;
    for (int i = 1; i <= n; ++i) rows.push_back(soulList_->SelectedRow(i));
    removeSoulRows(save_, std::move(rows));
    soulList_->setRowCount(save_.TableCount(layout::kSoulTable));
}

// ---- Typed numbers -----------------------------------------------------------------

void CHLVT_EditView::applyQuantityEdit() {
    const int row = consumableList_->GetEditRow();
    if (!save_.hasHeader() || consumableList_->GetEditColumn() != 1 || row < 0 ||
        row >= consumableList_->rowCount() || row >= save_.itemList().size()) {
        return;
    }
    save_.itemList().ListAt(row).y =
        SaveFile::clampQuantity(cell_number::parse(consumableList_->GetEditText()));
    const int applied = save_.ApplyItemCounts();
    // The rebuild may have moved or changed table 1 as well.
    redraw(*consumableList_, save_.itemList().size());
    redraw(*itemList_, save_.equipList().size());
    showItemEditRefusal(this, state_, applied);
}

void CHLVT_EditView::applySoulValueEdit() {
    const int row = soulList_->GetEditRow();
    if (!save_.hasHeader() || soulList_->GetEditColumn() != 1 || row < 0 ||
        row >= soulList_->rowCount() || row >= save_.TableCount(layout::kSoulTable)) {
        return;
    }
    SoulEntry soul = save_.soulAt(row);
    soul.soulValue = cell_number::parse(soulList_->GetEditText());
    save_.setSoulAt(row, soul);
    redraw(*soulList_, save_.TableCount(layout::kSoulTable));
}
