// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Table model behind CListCtrlEx. In owner-data mode it keeps only a row count and asks
// the owner for every cell it is asked for; otherwise it keeps the texts itself. Texts
// are UTF-8.
class ListTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    using CellTextFn = std::function<std::string(int row, int column)>;

    explicit ListTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Appends a column; answers its index.
    int addColumn(const std::string& title, Qt::Alignment alignment);
    // A column's title again (another script); false for a column the table lacks.
    bool setColumnTitle(int column, const std::string& title);

    // Owner-data mode drops any kept rows; the callback is asked only for cells inside
    // the row and column counts.
    void setOwnerData(CellTextFn cellText);
    bool isOwnerData() const { return static_cast<bool>(cellText_); }
    // Owner-data only: the number of rows the owner has; every row is drawn anew.
    // The rows start afresh: selection and current row go (a different list).
    void setOwnerRowCount(int count);
    // Owner-data only: the owner's rows changed in place. Rows past count go, new
    // ones come at the end, every other row is drawn anew; selection and current
    // row of the rows that stay are kept.
    void refreshOwnerRows(int count);
    // Owner-data only: rows first..last hold new texts; the count is as it was.
    void ownerRowsChanged(int first, int last);

    // Kept-text mode only: appends a row with the label in column 0; answers its index,
    // or -1 in owner-data mode.
    int appendRow(const std::string& label);
    void removeAllRows();

    // Empty for a cell outside the table.
    std::string text(int row, int column) const;
    // Kept-text mode only; false for a cell outside the table.
    bool setText(int row, int column, const std::string& text);

    // A value the owner keeps with a row (kept-text mode); 0 when never set.
    bool setRowData(int row, std::intptr_t value);
    std::intptr_t rowData(int row) const;

  private:
    struct Column {
        QString title;
        Qt::Alignment alignment;
    };
    struct Row {
        std::vector<std::string> cells;
        std::intptr_t data = 0;
    };

    bool inTable(int row, int column) const;

    std::vector<Column> columns_;
    std::vector<Row> rows_;
    CellTextFn cellText_;
    int ownerRowCount_ = 0;
};
