// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/basic_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QResizeEvent>
#include <algorithm>
#include <cstring>
#include <limits>
#include <span>
#include <string>

#include "catalogue/catalogue_kind.h"
#include "catalogue/game_catalogue.h"
#include "catalogue/script_text.h"
#include "edit/save_editor.h"
#include "platform/context_menu.h"
#include "platform/dialog_builder.h"
#include "platform/message_box.h"
#include "platform/shown_text.h"
#include "res/basic_page_texts.h"
#include "res/dialog_templates.h"
#include "res/ids.h"
#include "res/shell_texts.h"
#include "res/strings.h"
#include "res/view_layout.h"
#include "save/binary_access.h"
#include "save/save_file.h"
#include "ui/list_ctrl_ex.h"
#include "ui/number_dialog.h"
#include "ui/pick_entry.h"
#include "ui/selected_rows.h"

using basic_page::EquipSkillCells;

namespace {

// Only the titles change. Column c takes columns[c]'s title in the given script, and the widths
// and alignment set by addColumns stay as they are.
template <std::size_t N>
void retitleColumns(CListCtrlEx& list, const std::array<view_layout::Column, N>& columns,
                    int script) {
    for (std::size_t c = 0; c < N; ++c)
        list.setColumnTitle(static_cast<int>(c), scriptText(script, columns[c].title));
}

template <std::size_t N>
void addColumns(CListCtrlEx& list, const std::array<view_layout::Column, N>& columns, int script) {
    for (const view_layout::Column& column : columns) {
        // Only Centre maps to a centred column. Every other alignment value gives a left-aligned
        // one.
        const Qt::Alignment align =
            column.align == view_layout::Align::Centre ? Qt::AlignHCenter : Qt::AlignLeft;
        list.insertColumn(scriptText(script, column.title), column.width, align);
    }
}

}  // namespace

// The page opens in the script the catalogue has loaded.
CBasicDialog::CBasicDialog(GameCatalogue& catalogue, QWidget* parent)
    : CBasicDialog(catalogue, catalogue.loadedScript(), parent) {}

CBasicDialog::CBasicDialog(GameCatalogue& catalogue, int script, QWidget* parent, Start start)
    : QWidget(parent), catalogue_(catalogue), logic_(catalogue) {
    // The list factory makes every list control in the template a CListCtrlEx, which the
    // controlAs<CListCtrlEx> lookups below depend on.
    platform::DialogBuilder builder(dialogs::basicDialog());
    builder.setListFactory([](QWidget* root, const dialogs::ControlTemplate& control) -> QWidget* {
        return new CListCtrlEx(root, control.id);
    });
    builder.build(*this);
    // Each direct child's geometry from the template is kept as a base rect. placeControls adds
    // growth to these bases, so repeated resizes never build on each other.
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        placed_.emplace_back(control, control->geometry());
    valueList_ = builder.controlAs<CListCtrlEx>(ids::kValueList);
    skillList_ = builder.controlAs<CListCtrlEx>(ids::kSkillList);
    equipSkillList_ = builder.controlAs<CListCtrlEx>(ids::kEquipSkillList);
    difficultyBox_ = builder.controlAs<QComboBox>(ids::kDifficultyCombo);

    addColumns(*valueList_, view_layout::kValueListColumns, script);
    addColumns(*skillList_, view_layout::kSkillListColumns, script);
    addColumns(*equipSkillList_, view_layout::kEquipSkillListColumns, script);
    for (CListCtrlEx* list : {valueList_, skillList_, equipSkillList_}) {
        list->CreateCellEditor();
        list->SetRowHeight(view_layout::kListRowHeight);
    }
    valueList_->setAccessibleName(
        QString::fromStdString(scriptText(script, strings::kValueListName)));
    skillList_->setAccessibleName(
        QString::fromStdString(scriptText(script, strings::kSkillListName)));
    equipSkillList_->setAccessibleName(
        QString::fromStdString(scriptText(script, strings::kEquipSkillListName)));
    skillList_->SetColumnEditable(2, true);
    equipSkillList_->SetColumnEditable(2, true);
    for (const char* name : strings::kDifficultyNames) {
        difficultyBox_->addItem(QString::fromStdString(scriptText(script, name)));
    }
    // No difficulty is shown until a header is read.
    difficultyBox_->setCurrentIndex(-1);

    // searched_ is the list that last took focus, starting with the skill list. eventFilter keeps
    // it current for both lists.
    searched_ = skillList_;
    for (CListCtrlEx* list : {skillList_, equipSkillList_}) list->installEventFilter(this);
    connect(skillList_, &CListCtrlEx::cellRightClicked, this, [this](int, int, QPoint at) {
        platform::ShowContextMenu(this, ids::kPopupSkills, at);
    });
    // Filling measures every label: not twice when the save's header follows.
    if (start == Start::Filled) fillEmpty();
}

// This is how far the enclosing window exceeds the shell's base frame size. For example, a frame
// kFrameWidth+120 wide gives a width of 120. The result is zero when the page is its own window or
// the frame is smaller than the base.
QSize CBasicDialog::growth() const {
    const QWidget* frame = window();
    if (frame == this) return {};
    return {std::max(0, frame->width() - shell_values::kFrameWidth),
            std::max(0, frame->height() - shell_values::kFrameHeight)};
}

void CBasicDialog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeControls();
}

void CBasicDialog::placeControls() {
    const QSize grow = growth();
    // Multiplying before the integer division keeps small shares from becoming zero too early. The
    // result is rounded down toward zero.
    const auto share = [](int extra, int parts) {
        return extra * parts / view_layout::kPageStretchParts;
    };
    for (const auto& [control, rect] : placed_) {
        const int id = platform::controlIdOf(*control);
        // A control with no entry in kPageStretch takes the difficulty label's stretch. If several
        // entries match, the last one wins.
        view_layout::PageStretch stretch = view_layout::kDifficultyLabelStretch;
        for (const view_layout::PageStretch& entry : view_layout::kPageStretch)
            if (entry.id == id) stretch = entry;
        control->setGeometry(rect.x() + share(grow.width(), stretch.x),
                             rect.y() + share(grow.height(), stretch.y),
                             rect.width() + share(grow.width(), stretch.width),
                             rect.height() + share(grow.height(), stretch.height));
    }
}

// The script is set first, so the rows built from the header carry labels in that script.
void CBasicDialog::SetSaveHeader(SaveEditor* editor, int script) {
    logic_.setScript(script);
    SetSaveHeader(editor);
}

// With a null editor, or a save without a header, the page falls back to the empty layout.
void CBasicDialog::SetSaveHeader(SaveEditor* editor) {
    editor_ = editor;
    if (hasHeader()) {
        ExchangeSave(false);
    } else {
        fillEmpty();
    }
}

// This relabels the page in the loaded script without rereading the save, so cell values stay as
// the user typed them.
void CBasicDialog::showInScript() {
    const int script = catalogue_.loadedScript();
    logic_.setScript(script);
    platform::showTextsInScript(*this);
    retitleColumns(*valueList_, view_layout::kValueListColumns, script);
    retitleColumns(*skillList_, view_layout::kSkillListColumns, script);
    retitleColumns(*equipSkillList_, view_layout::kEquipSkillListColumns, script);
    for (int i = 0; i < difficultyBox_->count(); ++i) {
        difficultyBox_->setItemText(
            i, QString::fromStdString(
                   scriptText(script, strings::kDifficultyNames.at(static_cast<std::size_t>(i)))));
    }
    // Labels only: the cells hold what was typed.
    const auto values = logic_.valueRows();
    for (int r = 0; r < valueList_->rowCount() && r < static_cast<int>(values.size()); ++r)
        valueList_->setCellText(r, 0, values[static_cast<std::size_t>(r)].label);
    // Skill labels are replaced only when the new rows match the shown count. Otherwise the
    // current rows and skillRows_ stay as they are.
    if (hasHeader() && !block_.empty()) {
        const auto skills = logic_.skillRows(block_);
        if (skills.size() == skillRows_.size()) {
            skillRows_ = skills;
            for (int r = 0; r < skillList_->rowCount() && r < static_cast<int>(skills.size()); ++r)
                skillList_->setCellText(r, 0, skills[static_cast<std::size_t>(r)].row.label);
        }
    }
    // The names are rewritten only when the row count still matches the list.
    const auto equip = logic_.equipSkillRows(block_);
    if (static_cast<int>(equip.size()) == equipSkillList_->rowCount()) {
        for (int r = 0; r < equipSkillList_->rowCount(); ++r)
            equipSkillList_->setCellText(r, 0, equip[static_cast<std::size_t>(r)].name);
    }
    valueList_->setAccessibleName(
        QString::fromStdString(scriptText(script, strings::kValueListName)));
    skillList_->setAccessibleName(
        QString::fromStdString(scriptText(script, strings::kSkillListName)));
    equipSkillList_->setAccessibleName(
        QString::fromStdString(scriptText(script, strings::kEquipSkillListName)));
    fitLabelColumns();
}

// FocusIn on either filtered list updates searched_. The event is always passed on and never
// consumed.
bool CBasicDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == skillList_) searched_ = skillList_;
        if (watched == equipSkillList_) searched_ = equipSkillList_;
    }
    return QWidget::eventFilter(watched, event);
}

bool CBasicDialog::hasHeader() const { return editor_ != nullptr && editor_->save().hasHeader(); }

// The header is copied into block_, and both bound lists are then given block_'s data pointer and
// size. Rebinding happens on every take, after assign.
void CBasicDialog::takeHeader() {
    const auto header = editor_->save().headerBytes();
    block_.assign(header.begin(), header.end());
    // Rows follow the variant the header was measured with, not a save type the
    // menu has chosen since for the next open.
    logic_.setHeaderLayout(basic_page::layoutOf(editor_->save()));
    valueList_->BindData(block_.data(), block_.size());
    skillList_->BindData(block_.data(), block_.size());
}

// After storing, block_ is overwritten with the header bytes, up to the shorter of the two
// lengths. The returned count is the number of words the editor changed.
int CBasicDialog::giveHeader() {
    const int changed = editor_->storeHeaderWords(block_).count;
    // A word the header refused shows what the header holds.
    const auto header = editor_->save().headerBytes();
    std::copy_n(header.begin(), std::min(header.size(), block_.size()), block_.begin());
    return changed;
}

bool CBasicDialog::hasUnstoredEdits() {
    // What the user typed or chose, not the page's rewrite of the tables: that may
    // differ from a save's own order of equipment skills without a key pressed.
    return hasHeader() && shownValues() != shown_;
}

// Column 0 holds labels and is skipped, so relabelling in another script never counts as an edit.
// The difficulty index is appended last.
std::vector<std::string> CBasicDialog::shownValues() const {
    std::vector<std::string> values;
    for (const CListCtrlEx* list : {valueList_, skillList_, equipSkillList_}) {
        for (int r = 0; r < list->rowCount(); ++r) {
            for (int c = 1; c < list->columnCount(); ++c) values.push_back(list->cellText(r, c));
        }
    }
    values.push_back(std::to_string(difficultyBox_->currentIndex()));
    return values;
}

// This returns 0 when there is no header and 1 otherwise. Each call takes a fresh copy of the
// header first, so a reload (false) throws away typed cells that were not applied.
int CBasicDialog::ExchangeSave(bool toHeader) {
    if (!hasHeader()) return 0;
    takeHeader();
    if (toHeader) {
        writePage();
        giveHeader();
        // The page shows what was stored, not what was typed (a value past the int32
        // range was stored as its bound).
        showStoredCells();
        shown_ = shownValues();
    } else {
        readPage();
    }
    return 1;
}

void CBasicDialog::writePage() {
    // The same call is made with true here and with false in showStoredCells.
    valueList_->SyncBoundCells(true);
    skillList_->SyncBoundCells(true);
    logic_.storeDifficulty(block_, difficultyBox_->currentIndex());

    std::vector<EquipSkillCells> cells;
    cells.reserve(static_cast<std::size_t>(equipSkillList_->rowCount()));
    // Each row's data is the equip skill id that readPage or fillEmpty stored, and columns 1 and 2
    // are the level and exp.
    for (int r = 0; r < equipSkillList_->rowCount(); ++r) {
        cells.push_back({static_cast<std::int32_t>(equipSkillList_->rowData(r)),
                         equipSkillList_->GetCellInt(r, 1), equipSkillList_->GetCellInt(r, 2)});
    }
    const auto stored = logic_.storeEquipSkills(block_, cells);
    // The warning is shown only when some rows did not fit. The rows that did fit are still
    // stored.
    if (stored.leftOut > 0) showMessage(basic_page_texts::kEquipSkillTableFull);
}

void CBasicDialog::readPage() {
    // Value rows are rebuilt bound to their header offsets.
    valueList_->deleteAllRows();
    for (const basic_page::BoundRow& row : logic_.valueRows()) {
        valueList_->AddBoundRow(row.label, row.offset1, row.offset2, row.offset3);
    }

    const auto equipRows = logic_.equipSkillRows(block_);
    equipSkillList_->deleteAllRows();
    for (const basic_page::EquipSkillRow& row : equipRows) {
        const int r = equipSkillList_->insertRow(row.name);
        equipSkillList_->setRowData(r, row.id);
    }

    difficultyBox_->setCurrentIndex(logic_.difficultyIndex(block_));

    // skillRows_ stays index-parallel with the skill list's rows. Each row's data is the offset of
    // its skill id.
    skillRows_ = logic_.skillRows(block_);
    skillList_->deleteAllRows();
    for (const basic_page::SkillRow& skill : skillRows_) {
        const int r = skillList_->AddBoundRow(skill.row.label, skill.row.offset1, skill.row.offset2,
                                              skill.row.offset3);
        skillList_->setRowData(r, skill.idOffset);
    }

    showEquipSkillCells(equipRows);
    fitLabelColumns();
    // This is the baseline that hasUnstoredEdits compares the page against.
    shown_ = shownValues();
}

void CBasicDialog::showEquipSkillCells(const std::vector<basic_page::EquipSkillRow>& rows) {
    // Both cells are cleared first, so a row with no level or exp shows blank instead of an
    // earlier value.
    const int count = std::min(static_cast<int>(rows.size()), equipSkillList_->rowCount());
    for (int row = 0; row < count; ++row) {
        const basic_page::EquipSkillRow& cells = rows[static_cast<std::size_t>(row)];
        equipSkillList_->setCellText(row, 1, {});
        equipSkillList_->setCellText(row, 2, {});
        if (cells.level) equipSkillList_->SetCellInt(row, 1, *cells.level);
        if (cells.exp) equipSkillList_->SetCellInt(row, 2, *cells.exp);
    }
}

void CBasicDialog::showStoredCells() {
    valueList_->SyncBoundCells(false);
    skillList_->SyncBoundCells(false);
    showEquipSkillCells(logic_.equipSkillRows(block_));
    difficultyBox_->setCurrentIndex(logic_.difficultyIndex(block_));
}

void CBasicDialog::fitLabelColumns() {
    for (CListCtrlEx* list : {valueList_, skillList_, equipSkillList_}) list->fitColumnToTexts(0);
}

// This resets every piece of header state and unbinds both lists. Value rows are inserted unbound,
// with labels only, and equip rows are built from an empty block.
void CBasicDialog::fillEmpty() {
    block_.clear();
    shown_.clear();
    logic_.clearHeaderLayout();
    skillRows_.clear();
    valueList_->BindData(nullptr, 0);
    skillList_->BindData(nullptr, 0);
    valueList_->deleteAllRows();
    for (const basic_page::BoundRow& row : logic_.valueRows()) valueList_->insertRow(row.label);
    skillList_->deleteAllRows();
    equipSkillList_->deleteAllRows();
    for (const basic_page::EquipSkillRow& row : logic_.equipSkillRows({})) {
        const int r = equipSkillList_->insertRow(row.name);
        equipSkillList_->setRowData(r, row.id);
    }
    difficultyBox_->setCurrentIndex(-1);
    fitLabelColumns();
    shown_ = shownValues();
}

// The return value tells whether the command id was handled here. Ids not listed give false.
bool CBasicDialog::OnCommand(int id) {
    switch (id) {
        case ids::kBasicApply:
            ExchangeSave(true);
            return true;
        case ids::kBasicReload:
            ExchangeSave(false);
            return true;
        case ids::kItemAdd:
        case ids::kItemModify:
            OnSkillCommand(id);
            return true;
        case ids::kSkillRaiseAll:
            raiseSelectedSkills();
            return true;
        default:
            return false;
    }
}

void CBasicDialog::OnSkillCommand(int id) {
    if (!hasHeader()) return;
    // Pending edits reach the header whatever the command does next; from here the
    // page's copy matches the header.
    ExchangeSave(true);

    basic_page::SkillPickRequest request;
    const basic_page::SkillRow* modified = nullptr;
    int row = -1;
    if (id == ids::kItemAdd) {
        // addRequest gives nothing when the skill table is full.
        auto add = logic_.addRequest(block_);
        if (!add) {
            showMessage(basic_page_texts::kSkillTableFull);
            return;
        }
        request = std::move(*add);
    } else {
        // Nothing happens when no row is selected or the selection lies past skillRows_.
        row = selected_rows::first(*skillList_);
        if (row < 0 || static_cast<std::size_t>(row) >= skillRows_.size()) return;
        modified = &skillRows_[static_cast<std::size_t>(row)];
        // The current level is read from column 1 of the selected row.
        request = logic_.modifyRequest(block_, *modified, skillList_->GetCellInt(row, 1));
    }

    const auto choice =
        pickEntry(catalogue_, this, {kKindSkill, request.value, request.number, request.excluded});
    if (!choice) return;

    // This count is compared after readPage to tell whether an add produced a new row.
    const std::size_t shownBefore = skillRows_.size();
    if (modified != nullptr) {
        logic_.modifySkill(block_, *modified, choice->value, choice->number);
    } else {
        logic_.addSkill(block_, choice->value, choice->number);
    }
    // readPage replaces skillRows_, so modified points into the old vector. From here on it is
    // only compared against nullptr.
    giveHeader();
    readPage();
    // The row the command made or changed is shown and selected: an added skill is
    // the table's last entry, so the last row when the list shows it.
    if (modified == nullptr && skillRows_.size() > shownBefore)
        row = static_cast<int>(skillRows_.size()) - 1;
    if (row >= 0 && static_cast<std::size_t>(row) < skillRows_.size()) skillList_->moveToRow(row);
}

void CBasicDialog::raiseSelectedSkills() {
    if (!hasHeader()) return;
    // Pending edits reach the header first, as for the other skill commands.
    ExchangeSave(true);
    std::vector<int> rows = selected_rows::all(*skillList_);
    // Selected rows past skillRows_ are dropped before use.
    std::erase_if(rows,
                  [this](int row) { return static_cast<std::size_t>(row) >= skillRows_.size(); });
    if (rows.empty()) {
        showMessage(strings::kNoSkillSelected);
        return;
    }
    std::vector<basic_page::SkillRow> chosen;
    // The largest level among the chosen rows, or 0, is offered as the default in the number
    // dialog.
    std::int32_t highest = 0;
    for (const int row : rows) {
        chosen.push_back(skillRows_[static_cast<std::size_t>(row)]);
        highest = std::max(highest, skillList_->GetCellInt(row, 1));
    }
    const int script = catalogue_.loadedScript();
    const auto level = askNumber(
        this, script,
        QString::fromStdString(scriptText(script, strings::kAskSkillLevel)).arg(rows.size()),
        highest);
    if (!level) return;
    // The level as a cell reads it: digits only, bounded by the word that keeps it.
    const auto wanted = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(*level, 0, std::numeric_limits<std::int32_t>::max()));
    // When no skill was raised, the header and page are left as they are.
    if (logic_.raiseSkills(block_, chosen, wanted) == 0) return;
    giveHeader();
    readPage();
    // The same row indices are selected again in the list that readPage rebuilt.
    for (const int row : rows) skillList_->setRowSelected(row, true);
}

// Warnings are shown in the script the catalogue currently has loaded.
void CBasicDialog::showMessage(const char* text) {
    platform::messageBox(this, QString::fromStdString(scriptText(catalogue_.loadedScript(), text)),
                         platform::BoxKind::Warning);
}
