// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/list_ctrl_ex.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QValidator>
#include <QWheelEvent>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "edit/list_cell_number.h"
#include "platform/balloon_help.h"
#include "platform/command_target.h"
#include "platform/key_sequences.h"
#include "res/ids.h"
#include "res/key_bindings.h"
#include "save/binary_access.h"

namespace {

constexpr int kNoOffset = -1;
constexpr int kBoundColumnFirst = 1;

}  // namespace

// Digits only. The text the cell held when the editor opened passes too, until digits
// replace it: a line edit undoes a rejected key only when the text before it was
// acceptable, so a cell opened on "-100" would otherwise take a minus sign and letters.
class CListCtrlEx::DigitsValidator : public QValidator {
  public:
    using QValidator::QValidator;
    void setOpenedText(const QString& text) { opened_ = text; }
    State validate(QString& input, int&) const override {
        const bool digits = std::all_of(input.cbegin(), input.cend(),
                                        [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (digits) {
            // Typed back later, the opened text is no more than its characters.
            if (input != opened_) opened_.clear();
            return Acceptable;
        }
        return !opened_.isEmpty() && input == opened_ ? Acceptable : Invalid;
    }

  private:
    mutable QString opened_;
};

CListCtrlEx::CListCtrlEx(QWidget* parent, int controlId)
    : QTableView(parent), model_(new ListTableModel(this)), controlId_(controlId) {
    setModel(model_);
    for (auto& column : bindings_) column.fill(kNoOffset);
    editable_[list_values::kDefaultEditableColumn] = true;

    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Tab moves on to the next control, arrows move inside the list; otherwise a page
    // hidden with its editor open would move the current row as the focus leaves.
    setTabKeyNavigation(false);
    // Presses that the list does not take must leave the focus where it is, so the list
    // takes the focus itself when it handles a press.
    setFocusPolicy(Qt::TabFocus);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* columns = horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setStretchLastSection(false);
    columns->setHighlightSections(false);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    viewport()->setMouseTracking(true);

    for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] { CommitCellEdit(); });
        connect(bar, &QScrollBar::actionTriggered, this, [this] { CommitCellEdit(); });
    }
    // Range changes of a virtual list restart the selection timer.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (isOwnerData()) restartSelectionTimer();
    });
}

CListCtrlEx::~CListCtrlEx() = default;

void CListCtrlEx::setControlId(int id) { controlId_ = id; }

int CListCtrlEx::insertColumn(const std::string& title, int width, Qt::Alignment alignment) {
    const int column = model_->addColumn(title, alignment);
    setColumnWidth(column, width);
    return column;
}

void CListCtrlEx::setColumnTitle(int column, const std::string& title) {
    model_->setColumnTitle(column, title);
}

void CListCtrlEx::SetRowHeight(int height) {
    if (height <= 0) return;
    rowHeight_ = height;
    applyRowHeight();
}

void CListCtrlEx::applyRowHeight() {
    if (rowHeight_ <= 0) return;
    // Never lower than asked, but tall enough for the font: a larger desktop font
    // must not clip the texts.
    const int height = std::max(rowHeight_, fontMetrics().height() + list_values::kRowTextPadding);
    QHeaderView* rows = verticalHeader();
    rows->setMinimumSectionSize(std::min(rows->minimumSectionSize(), height));
    rows->setDefaultSectionSize(height);
}

void CListCtrlEx::fitColumnToTexts(int column) {
    if (column < 0 || column >= columnCount()) return;
    const QFontMetrics metrics = fontMetrics();
    int widest = horizontalHeader()->fontMetrics().horizontalAdvance(
        model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    for (int r = 0; r < rowCount(); ++r) {
        widest = std::max(
            widest, metrics.horizontalAdvance(QString::fromStdString(model_->text(r, column))));
    }
    const int wanted = widest + list_values::kColumnTextPadding;
    if (columnWidth(column) < wanted) setColumnWidth(column, wanted);
}

void CListCtrlEx::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) applyRowHeight();
}

void CListCtrlEx::CreateCellEditor() {
    if (editor_ != nullptr) return;
    editor_ = new QLineEdit(viewport());
    // Named and numbered the way the dialog builder marks its controls, so that
    // platform::findControl and controlIdOf know it.
    editor_->setObjectName(QStringLiteral("control%1").arg(ids::kCellEditor));
    editor_->setProperty("crvnControlId", ids::kCellEditor);
    editor_->setAlignment(Qt::AlignCenter);
    validator_ = new DigitsValidator(editor_);
    editor_->setValidator(validator_);
    editor_->setGeometry(QRect());
    editor_->hide();
    editor_->installEventFilter(this);
}

void CListCtrlEx::SetColumnEditable(int column, bool editable) {
    if (column < 0 || column >= list_values::kEditableColumnCount) return;
    editable_[static_cast<std::size_t>(column)] = editable;
}

bool CListCtrlEx::isColumnEditable(int column) const {
    return column >= 0 && column < list_values::kEditableColumnCount &&
           editable_[static_cast<std::size_t>(column)];
}

void CListCtrlEx::BindData(void* block, std::size_t size) {
    block_ = block == nullptr ? std::span<unsigned char>()
                              : std::span<unsigned char>(static_cast<unsigned char*>(block), size);
}

void CListCtrlEx::setOwnerData(CellTextFn cellText) { model_->setOwnerData(std::move(cellText)); }

bool CListCtrlEx::isOwnerData() const { return model_->isOwnerData(); }

void CListCtrlEx::setRowCount(int count) { model_->setOwnerRowCount(count); }

void CListCtrlEx::refreshRows(int count) { model_->refreshOwnerRows(count); }

void CListCtrlEx::rowsChanged(int first, int last, int count) {
    if (count == rowCount()) {
        model_->ownerRowsChanged(first, last);
    } else {
        refreshRows(count);
    }
}

int CListCtrlEx::rowCount() const { return model_->rowCount(); }

int CListCtrlEx::columnCount() const { return model_->columnCount(); }

int CListCtrlEx::insertRow(const std::string& label) {
    const int row = model_->appendRow(label);
    if (row >= 0 && row < list_values::kBoundRowCapacity) {
        for (auto& column : bindings_) column[static_cast<std::size_t>(row)] = kNoOffset;
    }
    return row;
}

void CListCtrlEx::deleteAllRows() { model_->removeAllRows(); }

std::string CListCtrlEx::cellText(int row, int column) const { return model_->text(row, column); }

void CListCtrlEx::setCellText(int row, int column, const std::string& text) {
    model_->setText(row, column, text);
}

void CListCtrlEx::setRowData(int row, std::intptr_t value) { model_->setRowData(row, value); }

std::intptr_t CListCtrlEx::rowData(int row) const { return model_->rowData(row); }

bool CListCtrlEx::readBound(std::int32_t offset, std::int32_t& value) const {
    if (offset < 0) return false;
    return binary::readInt32(block_, static_cast<std::size_t>(offset), value);
}

bool CListCtrlEx::writeBound(std::int32_t offset, std::int32_t value) {
    if (offset < 0) return false;
    return binary::writeInt32(block_, static_cast<std::size_t>(offset), value);
}

int CListCtrlEx::AddBoundRow(const std::string& label, std::int32_t offset1, std::int32_t offset2,
                             std::int32_t offset3) {
    const int row = insertRow(label);
    if (row < 0 || row >= list_values::kBoundRowCapacity) return row;
    const std::array<std::int32_t, list_values::kBoundColumnCount> offsets{offset1, offset2,
                                                                           offset3};
    for (std::size_t k = 0; k < offsets.size(); ++k) {
        bindings_[k][static_cast<std::size_t>(row)] = offsets[k];
        std::int32_t value = 0;
        if (block_.data() != nullptr && readBound(offsets[k], value)) {
            SetCellInt(row, kBoundColumnFirst + static_cast<int>(k), value);
        }
    }
    return row;
}

bool CListCtrlEx::SyncBoundCells(bool intoBlock) {
    if (block_.data() == nullptr) return false;
    const int rows = std::min(rowCount(), list_values::kBoundRowCapacity);
    for (int r = 0; r < rows; ++r) {
        for (std::size_t k = 0; k < bindings_.size(); ++k) {
            const std::int32_t offset = bindings_[k][static_cast<std::size_t>(r)];
            const int column = kBoundColumnFirst + static_cast<int>(k);
            if (intoBlock) {
                writeBound(offset, GetCellInt(r, column));
            } else {
                std::int32_t value = 0;
                if (readBound(offset, value)) SetCellInt(r, column, value);
            }
        }
    }
    return true;
}

void CListCtrlEx::SetCellInt(int row, int column, std::int32_t value) {
    model_->setText(row, column, cell_number::format(value));
}

std::int32_t CListCtrlEx::GetCellInt(int row, int column) const {
    return cell_number::parse(model_->text(row, column));
}

bool CListCtrlEx::isRowSelected(int row) const {
    return row >= 0 && row < rowCount() && selectionModel()->isRowSelected(row, QModelIndex());
}

void CListCtrlEx::setRowSelected(int row, bool selected) {
    if (row < 0 || row >= rowCount() || columnCount() == 0) return;
    selectionModel()->select(model_->index(row, 0), (selected ? QItemSelectionModel::Select
                                                              : QItemSelectionModel::Deselect) |
                                                        QItemSelectionModel::Rows);
}

void CListCtrlEx::selectRowRange(int first, int last) {
    const int count = rowCount();
    if (columnCount() == 0 || count == 0) return;
    const int top = std::clamp(std::min(first, last), 0, count - 1);
    const int bottom = std::clamp(std::max(first, last), 0, count - 1);
    const QItemSelection range(model_->index(top, 0), model_->index(bottom, columnCount() - 1));
    selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
}

void CListCtrlEx::moveToRow(int row) {
    if (row < 0 || row >= rowCount() || columnCount() == 0) return;
    const QModelIndex cell = model_->index(row, 0);
    selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    selectRowRange(row, row);
    scrollTo(cell);
}

int CListCtrlEx::CollectSelectedRows() {
    if (selectedRows_.empty()) selectedRows_.resize(list_values::kSelectedRowCapacity + 1);
    // Walk the selection's row ranges rather than every row: a virtual list may be long.
    std::vector<std::pair<int, int>> ranges;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        if (range.isValid()) ranges.emplace_back(range.top(), range.bottom());
    }
    std::sort(ranges.begin(), ranges.end());
    int count = 0;
    int next = 0;  // lowest row not yet collected; ranges may overlap
    for (const auto& [top, bottom] : ranges) {
        for (int r = std::max(top, next); r <= bottom; ++r) {
            if (count == list_values::kSelectedRowCapacity) break;
            selectedRows_[static_cast<std::size_t>(++count)] = r;
        }
        next = std::max(next, bottom + 1);
        if (count == list_values::kSelectedRowCapacity) break;
    }
    selectedRows_[0] = count;
    return count;
}

int CListCtrlEx::SelectedRow(int index) const {
    if (selectedRows_.empty() || index < 1 || index > selectedRows_[0]) {
        throw std::out_of_range("selected row index");
    }
    return selectedRows_[static_cast<std::size_t>(index)];
}

void CListCtrlEx::CommitCellEdit() {
    if (committing_) return;
    editText_.clear();
    if (editor_ == nullptr || editor_->isHidden()) return;
    committing_ = true;
    editText_ = editor_->text().toStdString();
    // Over several selected rows the text is for all of them, also when the edited
    // row held it already.
    const bool forSelection =
        isRowSelected(editRow_) && selectionModel()->selectedRows().size() > 1;
    if (editText_ != model_->text(editRow_, editColumn_) || forSelection) {
        if (!isOwnerData()) model_->setText(editRow_, editColumn_, editText_);
        const QPointer<CListCtrlEx> self(this);
        notifyCellChanged();
        if (self == nullptr) return;
    }
    // The list keeps the focus the editor had, rather than the next control in line.
    if (editor_->hasFocus()) setFocus(Qt::OtherFocusReason);
    editor_->hide();
    committing_ = false;
}

void CListCtrlEx::CancelCellEdit() {
    if (editor_ == nullptr || editor_->isHidden()) return;
    // The typed text goes first, so the commit that losing the focus makes finds
    // nothing changed.
    editor_->setText(QString::fromStdString(model_->text(editRow_, editColumn_)));
    if (editor_->hasFocus()) setFocus(Qt::OtherFocusReason);
    editor_->hide();
}

bool CListCtrlEx::EditCurrentCell() {
    const QModelIndex current = currentIndex();
    if (editor_ == nullptr || !current.isValid()) return false;
    int column = current.column();
    if (!isColumnEditable(column)) {
        column = -1;
        for (int c = 0; c < columnCount() && column < 0; ++c) {
            if (isColumnEditable(c)) column = c;
        }
    }
    if (column < 0) return false;
    startEdit(current.row(), column, false);
    return editor_->isVisible();
}

void CListCtrlEx::CommitEditsIn(QObject* root) {
    if (root == nullptr) return;
    for (CListCtrlEx* list : root->findChildren<CListCtrlEx*>()) list->CommitCellEdit();
}

void CListCtrlEx::notifyCellChanged() {
    platform::notifyParents(this, controlId_, ids::kNotifyCellChanged);
}

void CListCtrlEx::startEdit(int row, int column, bool controlDown) {
    if (controlDown || editor_ == nullptr) return;
    CommitCellEdit();
    editColumn_ = column;
    if (column < 0 || row < 0 || !isColumnEditable(column)) {
        editor_->hide();
        return;
    }
    editRow_ = row;
    const QModelIndex cell = model_->index(row, column);
    // The cell edited is the current one: F2 on another row opens the same column.
    if (currentIndex() != cell)
        selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    scrollTo(cell);
    editor_->setGeometry(visualRect(cell));
    const QString opened = QString::fromStdString(model_->text(row, column));
    validator_->setOpenedText(opened);
    editor_->setText(opened);
    editor_->show();
    editor_->raise();
    editor_->setFocus(Qt::OtherFocusReason);
    editor_->selectAll();
}

void CListCtrlEx::restartSelectionTimer() { selectionTimer_.start(ids::kSelectionTimerMs, this); }

const CBalloonHelp* CListCtrlEx::balloon() const { return balloon_.data(); }

void CListCtrlEx::OnSelectionTimer() {}

void CListCtrlEx::ShowCellTip(int row, int column) {
    if (row < 0 || row >= rowCount()) return;
    const std::string text = GetCellTipText(row, column);
    if (text.empty()) return;
    const QPoint anchor =
        QCursor::pos() + QPoint(list_values::kTipOffsetX, list_values::kTipOffsetY);
    if (balloon_ == nullptr) balloon_ = new CBalloonHelp(this);
    if (!balloon_->isShown()) {
        balloon_->launch(QString(), QString::fromStdString(text), anchor, true, 0);
        balloon_->setTimeout(list_values::kTipTimeoutMs);
    } else {
        // The time-out is not restarted: the tip closes a fixed time after it appeared.
        balloon_->setContent(QString::fromStdString(text));
        balloon_->moveAnchor(anchor);
    }
}

std::string CListCtrlEx::GetCellTipText(int, int) { return {}; }

void CListCtrlEx::mousePressEvent(QMouseEvent* event) {
    CommitCellEdit();
    const QPoint pos = event->position().toPoint();
    const QModelIndex hit = indexAt(pos);
    if (event->button() != Qt::LeftButton) {
        if (event->button() == Qt::RightButton) setFocus(Qt::MouseFocusReason);
        QTableView::mousePressEvent(event);
        return;
    }
    editRow_ = hit.isValid() ? hit.row() : -1;
    dragScrollTimer_.stop();
    leftPressPassedOn_ = false;
    leftPressIndex_ = QPersistentModelIndex();
    if (editRow_ < 0) return;
    // A press at the left edge of a selected row keeps a multi-row selection so that a
    // drag can turn it into a range.
    if (isRowSelected(editRow_) && pos.x() < list_values::kKeepSelectionEdgePx) return;
    leftPressPassedOn_ = true;
    leftPressIndex_ = hit;
    setFocus(Qt::MouseFocusReason);
    QTableView::mousePressEvent(event);
}

void CListCtrlEx::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QModelIndex hit = indexAt(pos);
    if (event->button() == Qt::LeftButton) {
        dragScrollTimer_.stop();
        // A press the view never saw has no release for it either.
        if (!leftPressPassedOn_) return;
        leftPressPassedOn_ = false;
        QTableView::mouseReleaseEvent(event);
        if (hit.isValid() && hit == leftPressIndex_) {
            startEdit(hit.row(), hit.column(), event->modifiers().testFlag(Qt::ControlModifier));
        }
        return;
    }
    QTableView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton) {
        emit cellRightClicked(hit.isValid() ? hit.row() : -1, hit.isValid() ? hit.column() : -1,
                              event->globalPosition().toPoint());
    }
}

void CListCtrlEx::mouseMoveEvent(QMouseEvent* event) {
    const QModelIndex hit = indexAt(event->position().toPoint());
    const int row = hit.isValid() ? hit.row() : -1;
    const int column = hit.isValid() ? hit.column() : -1;
    if (event->buttons().testFlag(Qt::LeftButton)) {
        // The range runs from the anchor row of the press; the view's own drag selection
        // would start from wherever it saw its last press, so it does not get the move.
        if (editRow_ >= 0 && row >= 0) {
            selectRowRange(editRow_, row);
            if (row != editRow_) restartSelectionTimer();
        }
        // Past the top or bottom edge the list scrolls on by itself.
        dragPos_ = event->position().toPoint();
        const bool outside = dragPos_.y() < 0 || dragPos_.y() >= viewport()->height();
        if (editRow_ >= 0 && outside) {
            if (!dragScrollTimer_.isActive())
                dragScrollTimer_.start(list_values::kDragScrollMs, this);
        } else {
            dragScrollTimer_.stop();
        }
        return;
    }
    if (row >= 0 && column >= 0 && (row != hoverRow_ || column != hoverColumn_)) {
        hoverRow_ = row;
        hoverColumn_ = column;
        ShowCellTip(row, column);
    }
    QTableView::mouseMoveEvent(event);
}

void CListCtrlEx::mouseDoubleClickEvent(QMouseEvent* event) {
    // The view's handling runs the press handler above first.
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex hit = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && hit.isValid()) {
        emit cellDoubleClicked(hit.row(), hit.column());
    }
}

void CListCtrlEx::wheelEvent(QWheelEvent* event) {
    CommitCellEdit();
    QTableView::wheelEvent(event);
}

void CListCtrlEx::dragScrollStep() {
    if (editRow_ < 0 || rowCount() == 0) {
        dragScrollTimer_.stop();
        return;
    }
    const bool up = dragPos_.y() < 0;
    verticalScrollBar()->triggerAction(up ? QAbstractSlider::SliderSingleStepSub
                                          : QAbstractSlider::SliderSingleStepAdd);
    int edgeRow = rowAt(up ? 0 : viewport()->height() - 1);
    if (edgeRow < 0) edgeRow = up ? 0 : rowCount() - 1;
    selectRowRange(editRow_, edgeRow);
    restartSelectionTimer();
}

void CListCtrlEx::keyPressEvent(QKeyEvent* event) {
    using key_bindings::KeyId;
    const auto is = [event](KeyId id) {
        return platform::keyMatches(*event, key_bindings::binding(id).keys);
    };
    if (is(KeyId::RowMenu)) {
        menuFromKeyboard();
        return;
    }
    const bool enter = is(KeyId::OpenRow);
    if ((is(KeyId::EditCell) || (enter && enterOpensEditor_)) && EditCurrentCell()) return;
    if (enter) {
        const QPointer<CListCtrlEx> self(this);
        if (currentIndex().isValid()) emit rowEntered(currentIndex().row());
        // Not taken here: a dialog around the list presses its default button.
        if (self != nullptr) event->ignore();
        return;
    }
    if (is(KeyId::DeleteRows)) {
        emit deleteKeyPressed();
        return;
    }
    if (is(KeyId::ScrollLeft) || is(KeyId::ScrollRight)) {
        scrollColumns(is(KeyId::ScrollRight));
        return;
    }
    // With or without Control, the row alone; Shift with them extends the selection
    // through moveCursor below.
    // Rows are walked with the columns left where Left and Right scrolled them, even
    // when the current cell is out of sight.
    QScrollBar* across = horizontalScrollBar();
    const int scrolledAcross = across->value();
    if ((is(KeyId::FirstRow) || is(KeyId::LastRow)) && rowCount() > 0 && columnCount() > 0) {
        const int row = is(KeyId::FirstRow) ? 0 : rowCount() - 1;
        const QModelIndex cell = model_->index(row, std::max(0, currentIndex().column()));
        selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
        selectRowRange(row, row);
        scrollTo(cell);
        across->setValue(scrolledAcross);
        return;
    }
    const QPointer<CListCtrlEx> self(this);
    QTableView::keyPressEvent(event);
    if (self != nullptr) across->setValue(scrolledAcross);
}

QModelIndex CListCtrlEx::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    // Home and End go to the first and last row, as in any list.
    if ((action == MoveHome || action == MoveEnd) && rowCount() > 0 && columnCount() > 0) {
        const int column = std::max(0, currentIndex().column());
        return model_->index(action == MoveHome ? 0 : rowCount() - 1, column);
    }
    // Left and Right scroll the columns (keyPressEvent); with any other modifier they
    // leave the current cell where it is rather than walk it along the row.
    if (action == MoveLeft || action == MoveRight) return currentIndex();
    return QTableView::moveCursor(action, modifiers);
}

void CListCtrlEx::scrollColumns(bool right) {
    horizontalScrollBar()->triggerAction(right ? QAbstractSlider::SliderSingleStepAdd
                                               : QAbstractSlider::SliderSingleStepSub);
}

int CListCtrlEx::nextEditableColumn(int column, bool forward) const {
    const int step = forward ? 1 : -1;
    for (int c = column + step; c >= 0 && c < columnCount(); c += step) {
        if (isColumnEditable(c)) return c;
    }
    return -1;
}

void CListCtrlEx::editNextCell(bool forward) {
    const int row = editRow_;
    const int next = nextEditableColumn(editColumn_, forward);
    const QPointer<CListCtrlEx> self(this);
    CommitCellEdit();
    // The owner may have answered the edit by taking the list or its rows away.
    if (self == nullptr) return;
    if (next >= 0 && row >= 0 && row < rowCount()) {
        startEdit(row, next, false);
        return;
    }
    // Past the row's last value (or before its first) the focus goes on as Tab
    // would go on from the list.
    setFocus(Qt::OtherFocusReason);
    focusNextPrevChild(forward);
}

void CListCtrlEx::contextMenuEvent(QContextMenuEvent* event) {
    // A right click is told on its release; only the Menu key comes this way.
    if (event->reason() != QContextMenuEvent::Keyboard) {
        event->ignore();
        return;
    }
    menuFromKeyboard();
}

void CListCtrlEx::menuFromKeyboard() {
    CommitCellEdit();
    const QModelIndex current = currentIndex();
    const QRect cell = current.isValid() ? visualRect(current) : QRect();
    const QPoint local = cell.isValid() ? cell.bottomLeft() : QPoint(0, 0);
    emit cellRightClicked(current.isValid() ? current.row() : -1,
                          current.isValid() ? current.column() : -1,
                          viewport()->mapToGlobal(local));
}

bool CListCtrlEx::editorKey(QKeyEvent* event) {
    using key_bindings::KeyId;
    if (platform::keyMatches(*event, key_bindings::binding(KeyId::CommitCell).keys)) {
        CommitCellEdit();
        return true;
    }
    if (platform::keyMatches(*event, key_bindings::binding(KeyId::CancelCell).keys)) {
        CancelCellEdit();
        return true;
    }
    const bool next = platform::keyMatches(*event, key_bindings::binding(KeyId::NextCell).keys);
    if (next || platform::keyMatches(*event, key_bindings::binding(KeyId::PreviousCell).keys)) {
        editNextCell(next);
        return true;
    }
    return false;
}

void CListCtrlEx::timerEvent(QTimerEvent* event) {
    if (event->timerId() == selectionTimer_.timerId()) {
        OnSelectionTimer();
        return;
    }
    if (event->timerId() == dragScrollTimer_.timerId()) {
        dragScrollStep();
        return;
    }
    QTableView::timerEvent(event);
}

bool CListCtrlEx::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && event->type() == QEvent::FocusOut) CommitCellEdit();
    // Enter and Escape end the cell edit here; a dialog around the list would take
    // them for its OK and Cancel buttons.
    if (watched == editor_ && event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        using key_bindings::KeyId;
        if (platform::keyMatches(*key, key_bindings::binding(KeyId::CommitCell).keys) ||
            platform::keyMatches(*key, key_bindings::binding(KeyId::CancelCell).keys))
            event->accept();
    }
    if (watched == editor_ && event->type() == QEvent::KeyPress &&
        editorKey(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QTableView::eventFilter(watched, event);
}
