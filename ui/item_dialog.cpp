// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/item_dialog.h"

#include <QComboBox>
#include <QShowEvent>
#include <bit>

#include "catalogue/catalogue_kind.h"
#include "catalogue/entry_text.h"
#include "catalogue/game_catalogue.h"
#include "catalogue/script_text.h"
#include "edit/picker_logic.h"
#include "platform/context_menu.h"
#include "platform/dialog_builder.h"
#include "res/dialog_templates.h"
#include "res/ids.h"
#include "res/picker_item_texts.h"
#include "ui/list_ctrl_ex.h"
#include "ui/pick_entry.h"
#include "ui/selected_rows.h"

// The list reads bound cells as little-endian words straight from the record.
static_assert(std::endian::native == std::endian::little);

namespace {

// Replaces the box's items; each choice's id is stored as the item's data, which selectId and
// storeControls read back.
void fillBox(QComboBox& box, const std::vector<item_dialog::Choice>& choices) {
    box.clear();
    for (const item_dialog::Choice& choice : choices)
        box.addItem(QString::fromStdString(choice.text), choice.id);
}

// Selects the first entry carrying id; without one the box keeps its selection.
void selectId(QComboBox& box, std::int32_t id) {
    // findData answers the first item whose data equals id, or -1.
    const int index = box.findData(id);
    if (index >= 0) box.setCurrentIndex(index);
}

}  // namespace

CItemDialog::CItemDialog(const GameCatalogue& catalogue, CItem& item, QWidget* parent)
    : QDialog(parent), catalogue_(catalogue), item_(item) {
    platform::DialogBuilder builder(dialogs::itemDialog());
    // The template's list controls are made as CListCtrlEx with their template ids, so
    // controlAs<CListCtrlEx> below finds the attribute list.
    builder.setListFactory([](QWidget* p, const dialogs::ControlTemplate& control) -> QWidget* {
        return new CListCtrlEx(p, control.id);
    });
    builder.build(*this);
    list_ = builder.controlAs<CListCtrlEx>(ids::kAttributeList);
    itemBox_ = builder.controlAs<QComboBox>(ids::kItemKindCombo);
    soulBox_ = builder.controlAs<QComboBox>(ids::kSoulCombo);

    namespace t = picker_item_texts;
    const int script = catalogue_.loadedScript();
    // Column titles are taken in the script loaded at construction; later shows set only the
    // caption and the boxes again.
    list_->insertColumn(scriptText(script, t::kAttributeColumnTitle), t::kAttributeColumnWidth);
    list_->insertColumn(scriptText(script, t::kValueColumnTitle), t::kValueColumnWidth);
    list_->CreateCellEditor();
    list_->SetRowHeight(t::kAttributeRowHeight);
    // Right-click, double-click and the Delete key all reach the commands that OnCommand handles,
    // so they act like the menu entries.
    connect(list_, &CListCtrlEx::cellRightClicked, this, [this](int, int, QPoint at) {
        platform::ShowContextMenu(this, ids::kPopupAttributes, at);
    });
    connect(list_, &CListCtrlEx::cellDoubleClicked, this,
            [this](int, int) { platform::dispatchCommand(*this, ids::kAttrModify); });
    // Enter on a row not being edited is the dialog's OK (F2 edits the value).
    list_->setEnterOpensEditor(false);
    connect(list_, &CListCtrlEx::deleteKeyPressed, this,
            [this] { platform::dispatchCommand(*this, ids::kAttrDelete); });
}

void CItemDialog::showEvent(QShowEvent* event) {
    // Only a show the program asks for refills the dialog; a restore by the window system keeps
    // what was typed.
    if (!event->spontaneous()) OnInitDialog();
    QDialog::showEvent(event);
}

void CItemDialog::OnInitDialog() {
    const int script = catalogue_.loadedScript();
    namespace t = picker_item_texts;
    QString caption = QString::fromStdString(scriptText(script, t::kItemCaption));
    // When modifying, the caption's two placeholders take the record's id and the catalogue name
    // of its kind.
    if (modifying_) {
        caption = QString::fromStdString(scriptText(script, t::kItemCaptionOf))
                      .arg(item_.id)
                      .arg(QString::fromStdString(entryText(catalogue_, kKindItem, item_.kind)));
    }
    setWindowTitle(caption);
    fillBox(*itemBox_, item_dialog::itemChoices(catalogue_));
    // Cleared first so that a kind or soul with no matching choice shows nothing selected;
    // showRecord then selects the record's own.
    itemBox_->setCurrentIndex(-1);
    fillBox(*soulBox_, item_dialog::soulChoices(catalogue_));
    soulBox_->setCurrentIndex(-1);
    showRecord();
}

void CItemDialog::showRecord() {
    // The list is pointed at the record itself: each bound row reads and writes the word at its
    // offset inside item_.
    list_->BindData(&item_, sizeof(CItem));
    selectId(*itemBox_, item_.kind);
    selectId(*soulBox_, item_.soulId);
    // The rows are rebuilt from the slots every time, so after an add, delete or modify the list
    // matches the record again.
    list_->deleteAllRows();
    for (const item_dialog::AttributeRow& row : item_dialog::attributeRows(catalogue_, item_))
        list_->AddBoundRow(row.label, row.valueOffset, -1, -1);
}

void CItemDialog::storeControls() {
    // A box with no selection leaves its field of the record unchanged.
    if (itemBox_->currentIndex() >= 0) item_.kind = itemBox_->currentData().toInt();
    if (soulBox_->currentIndex() >= 0) item_.soulId = soulBox_->currentData().toInt();
    // A value still in the editor belongs to the record too.
    list_->CommitCellEdit();
    // Comes after the commit, so the text just taken from the editor is among the cells synced.
    list_->SyncBoundCells(true);
}

bool CItemDialog::OnCommand(int id) {
    // Every command stores the controls first: the attribute edits then start from what is on
    // screen, and their showRecord does not drop typed values.
    switch (id) {
        case ids::kOk:
            storeControls();
            accept();
            return true;
        case ids::kAttrAdd:
            storeControls();
            addAttribute();
            return true;
        case ids::kAttrDelete:
            storeControls();
            deleteAttributes();
            return true;
        case ids::kAttrModify:
            storeControls();
            modifyAttribute();
            return true;
        default:
            return false;
    }
}

std::optional<PickerChoice> CItemDialog::pickAttribute(std::int32_t key, std::int32_t number) {
    // Runs the picker in attribute mode with key preselected and number shown, with nothing
    // excluded.
    return pickEntry(catalogue_, this, {picker::kModeAttribute, key, number, {}});
}

void CItemDialog::addAttribute() {
    // With as many rows as kAttributeSlots nothing is added and no picker is shown.
    if (list_->rowCount() >= kAttributeSlots) return;
    const auto choice = pickAttribute(0, 0);
    // Cancelling the picker leaves the record as it is.
    if (!choice) return;
    item_dialog::addAttribute(item_, choice->value, choice->number);
    showRecord();
}

void CItemDialog::deleteAttributes() {
    const std::vector<int> rows = selected_rows::all(*list_);
    // With no row selected nothing is deleted.
    if (rows.empty()) return;
    item_dialog::deleteAttributes(item_, rows);
    showRecord();
}

void CItemDialog::modifyAttribute() {
    const int row = selected_rows::first(*list_);
    // Only the first selected row is modified; a row at or past shownSlotCount has no slot to
    // change, and nothing happens.
    if (row < 0 || row >= item_dialog::shownSlotCount(item_)) return;
    const AttributeSlot& slot = item_.attrSlots[static_cast<std::size_t>(row)];
    // The picker preselects the slot's key and shows its current value as the number.
    const auto choice = pickAttribute(item_dialog::slotKey(slot), slot.attrValue);
    if (!choice) return;
    item_dialog::modifyAttribute(item_, row, choice->value, choice->number);
    showRecord();
}
