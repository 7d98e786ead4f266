// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/list_table_model.h"

#include <algorithm>
#include <utility>

ListTableModel::ListTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// A valid parent gets 0 because the table is flat. In owner-data mode rows_ stays empty and only
// ownerRowCount_ counts.
int ListTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return isOwnerData() ? ownerRowCount_ : static_cast<int>(rows_.size());
}

int ListTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ListTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // Display text goes through text(), which answers empty outside the table and asks the owner's
    // callback in owner-data mode.
    if (role == Qt::DisplayRole) return QString::fromStdString(text(index.row(), index.column()));
    // The bounds check guards the columns_ lookup; a cell outside the table gets no alignment.
    if (role == Qt::TextAlignmentRole && inTable(index.row(), index.column())) {
        return QVariant::fromValue(columns_[static_cast<std::size_t>(index.column())].alignment |
                                   Qt::AlignVCenter);
    }
    return {};
}

QVariant ListTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only the horizontal header has texts; vertical sections get nothing, so the view falls back
    // to its default.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    const Column& column = columns_[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) return column.title;
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(column.alignment | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags ListTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Cells are edited by the list's own number editor, never by a Qt delegate.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

bool ListTableModel::setColumnTitle(int column, const std::string& title) {
    if (column < 0 || column >= columnCount()) return false;
    columns_[static_cast<std::size_t>(column)].title = QString::fromStdString(title);
    emit headerDataChanged(Qt::Horizontal, column, column);
    return true;
}

int ListTableModel::addColumn(const std::string& title, Qt::Alignment alignment) {
    const int index = columnCount();
    beginInsertColumns(QModelIndex(), index, index);
    columns_.push_back({QString::fromStdString(title), alignment});
    // Every kept row holds exactly one cell per column, so text() and setText() can index cells by
    // column without another check.
    for (Row& row : rows_) row.cells.resize(columns_.size());
    endInsertColumns();
    return index;
}

// Resetting drops every kept row and starts the owner count at 0, so nothing is drawn until
// setOwnerRowCount or refreshOwnerRows gives a count. An empty callback leaves the model in
// kept-text mode with no rows.
void ListTableModel::setOwnerData(CellTextFn cellText) {
    beginResetModel();
    rows_.clear();
    ownerRowCount_ = 0;
    cellText_ = std::move(cellText);
    endResetModel();
}

void ListTableModel::setOwnerRowCount(int count) {
    if (!isOwnerData()) return;
    beginResetModel();
    // A negative count becomes 0.
    ownerRowCount_ = count < 0 ? 0 : count;
    endResetModel();
}

void ListTableModel::refreshOwnerRows(int count) {
    if (!isOwnerData()) return;
    count = count < 0 ? 0 : count;
    // Growing from 5 to 8 rows inserts rows 5..7, and shrinking from 8 to 3 removes rows 3..7.
    // Either way the surviving rows keep their selection, unlike a reset.
    if (count > ownerRowCount_) {
        beginInsertRows(QModelIndex(), ownerRowCount_, count - 1);
        ownerRowCount_ = count;
        endInsertRows();
    } else if (count < ownerRowCount_) {
        beginRemoveRows(QModelIndex(), count, ownerRowCount_ - 1);
        ownerRowCount_ = count;
        endRemoveRows();
    }
    // The texts of the remaining rows may have changed in place, so every cell is repainted.
    if (ownerRowCount_ > 0 && columnCount() > 0) {
        emit dataChanged(index(0, 0), index(ownerRowCount_ - 1, columnCount() - 1),
                         {Qt::DisplayRole});
    }
}

void ListTableModel::ownerRowsChanged(int first, int last) {
    if (!isOwnerData() || columnCount() == 0) return;
    first = std::max(first, 0);
    // For example, first -2 and last 10 with 4 rows become 0..3. With no rows, last becomes -1 and
    // the next check returns.
    last = std::min(last, ownerRowCount_ - 1);
    if (first > last) return;
    emit dataChanged(index(first, 0), index(last, columnCount() - 1), {Qt::DisplayRole});
}

int ListTableModel::appendRow(const std::string& label) {
    if (isOwnerData()) return -1;
    const int index = static_cast<int>(rows_.size());
    beginInsertRows(QModelIndex(), index, index);
    Row row;
    row.cells.resize(columns_.size());
    // Without any column the label has no cell and is dropped.
    if (!row.cells.empty()) row.cells[0] = label;
    rows_.push_back(std::move(row));
    endInsertRows();
    return index;
}

void ListTableModel::removeAllRows() {
    if (isOwnerData()) {
        // In owner-data mode clearing means a zero count, done through a reset like any new count.
        setOwnerRowCount(0);
        return;
    }
    beginResetModel();
    rows_.clear();
    endResetModel();
}

bool ListTableModel::inTable(int row, int column) const {
    return row >= 0 && row < rowCount() && column >= 0 && column < columnCount();
}

std::string ListTableModel::text(int row, int column) const {
    if (!inTable(row, column)) return {};
    // The callback is only reached for cells inside both counts.
    if (isOwnerData()) return cellText_(row, column);
    return rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
}

bool ListTableModel::setText(int row, int column, const std::string& text) {
    if (isOwnerData() || !inTable(row, column)) return false;
    std::string& cell =
        rows_[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
    // An unchanged text still succeeds but sends no dataChanged.
    if (cell == text) return true;
    cell = text;
    const QModelIndex changed = index(row, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
    return true;
}

bool ListTableModel::setRowData(int row, std::intptr_t value) {
    if (isOwnerData() || row < 0 || row >= rowCount()) return false;
    rows_[static_cast<std::size_t>(row)].data = value;
    return true;
}

std::intptr_t ListTableModel::rowData(int row) const {
    // 0 also stands for owner-data mode, an out-of-range row, or a value set to 0, so a caller
    // cannot tell these cases apart.
    if (isOwnerData() || row < 0 || row >= rowCount()) return 0;
    return rows_[static_cast<std::size_t>(row)].data;
}
