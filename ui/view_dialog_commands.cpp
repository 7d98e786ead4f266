#include "catalogue/catalogue_kind.h"
#include "edit/save_editor.h"
#include "platform/modal_dialog.h"
#include "res/ids.h"
#include "save/save_file.h"
#include "ui/combo_dialog.h"
#include "ui/item_dialog.h"
#include "ui/item_edit_refusal.h"
#include "ui/list_ctrl_ex.h"
#include "ui/main_view.h"

// The item and soul commands that open a dialog. A dialog edits a working copy; the
// save changes only when it ends with OK.

namespace {

struct PickedSoul {
    bool chosen;
    SoulEntry soul;
};

PickedSoul pickSoul(const GameCatalogue& catalogue, QWidget* parent, const SoulEntry& start) {
    CComboDialog picker(catalogue, parent);
    picker.m_nMode = kKindSoul;
    picker.m_nValue = start.soulId;
    picker.m_nNumber = start.soulValue;
    if (platform::execDialog(picker) != ids::kOk || picker.m_nValue == -1) return {false, {}};
    return {true, {picker.m_nValue, picker.m_nNumber}};
}

}  // namespace

void CHLVT_EditView::addItem() {
    if (!save_.hasHeader()) return;
    // A new item starts as a copy of the first selected one, or empty.
    CItem working;
    const int row = firstSelectedRow(*itemList_);
    if (row >= 0 && row < save_.equipList().size()) working = save_.equipList().ListAt(row).get();

    CItemDialog dialog(catalogue_, working, this);
    if (platform::execDialog(dialog) != ids::kOk) return;
    showItemEditRefusal(this, state_, editor_.addItem(working));
}

void CHLVT_EditView::modifyItem() {
    const int row = firstSelectedRow(*itemList_);
    if (!save_.hasHeader() || row < 0 || row >= save_.equipList().size()) return;
    CItem working = save_.equipList().ListAt(row).get();
    CItemDialog dialog(catalogue_, working, this);
    if (platform::execDialog(dialog) != ids::kOk) return;
    editor_.replaceItem(row, working);
}

void CHLVT_EditView::addSoul() {
    if (!save_.hasHeader()) return;
    const PickedSoul picked = pickSoul(catalogue_, this, {0, 0});
    if (picked.chosen) editor_.addSoul(picked.soul);
}

void CHLVT_EditView::modifySoul() {
    const int row = firstSelectedRow(*soulList_);
    if (!save_.hasHeader() || row < 0 || row >= save_.TableCount(layout::kSoulTable)) return;
    const PickedSoul picked = pickSoul(catalogue_, this, save_.soulAt(row));
    if (picked.chosen) editor_.setSoul(row, picked.soul);
}
