// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBasicTimer>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "res/list_ctrl_values.h"
#include "ui/list_table_model.h"

class CBalloonHelp;
class QLineEdit;

// The report list behind every list of the editor: full-row multi-selection with grid
// lines and fixed row height, an in-place number editor, cells bound to int32 values of
// an owner's memory block, and a press-and-drag range selection. The keys are a list's:
// Home and End select the first and last row, Left and Right scroll the columns.
//
// A finished cell edit is told to the nearest platform::CommandTarget up the parent chain
// and then to the next one above it, as OnNotify(controlId(), ids::kNotifyCellChanged),
// through platform::notifyParents; they read
// GetEditRow, GetEditColumn and GetEditText while they handle it. Double-clicks and
// right-clicks reach the owner as the signals cellDoubleClicked and cellRightClicked.
class CListCtrlEx : public QTableView {
    Q_OBJECT

  public:
    using CellTextFn = ListTableModel::CellTextFn;

    explicit CListCtrlEx(QWidget* parent = nullptr, int controlId = -1);
    ~CListCtrlEx() override;

    int controlId() const { return controlId_; }
    void setControlId(int id);

    // Configuration, once after creation.
    int insertColumn(const std::string& title, int width, Qt::Alignment alignment = Qt::AlignLeft);
    void setColumnTitle(int column, const std::string& title);
    // The rows' height: this, or more when the font needs it.
    void SetRowHeight(int height);
    // Widens the column (never narrows it) until its title and every kept text fit.
    void fitColumnToTexts(int column);
    void CreateCellEditor();
    // Whether Enter opens the cell editor (F2 always does). Without it, Enter on the
    // list tells rowEntered and goes on to the window around the list, so that a
    // dialog's default button takes it.
    void setEnterOpensEditor(bool opens) { enterOpensEditor_ = opens; }
    void SetColumnEditable(int column, bool editable);
    bool isColumnEditable(int column) const;
    // The block is not copied and must outlive its use; bound offsets that would reach
    // outside its size bytes are skipped. BindData(nullptr, 0) unbinds.
    void BindData(void* block, std::size_t size);

    // Owner-data mode: the list keeps no texts and asks cellText for every cell it needs.
    void setOwnerData(CellTextFn cellText);
    bool isOwnerData() const;
    // A different set of rows: selection and current row start afresh.
    void setRowCount(int count);
    // The owner's rows changed in place (an edit): rows past count go, new ones come
    // at the end, all are drawn anew; selection and current row stay.
    void refreshRows(int count);
    // The owner's rows first..last changed and it now has count rows: only those rows
    // are drawn anew when the count stayed, otherwise as refreshRows.
    void rowsChanged(int first, int last, int count);

    int rowCount() const;
    int columnCount() const;
    // Kept-text mode: appends a row labelled in column 0; answers its index (-1 in
    // owner-data mode). The new row has no bindings.
    int insertRow(const std::string& label);
    void deleteAllRows();
    std::string cellText(int row, int column) const;
    void setCellText(int row, int column, const std::string& text);
    void setRowData(int row, std::intptr_t value);
    std::intptr_t rowData(int row) const;

    // Bound rows: binds columns 1 to 3 to the int32 at each byte offset of the block (-1 =
    // not bound) and shows the bound values. Rows from the binding table's capacity on
    // get their label only.
    int AddBoundRow(const std::string& label, std::int32_t offset1, std::int32_t offset2,
                    std::int32_t offset3);
    // true = cells into the block; false when no block is bound.
    bool SyncBoundCells(bool intoBlock);
    void SetCellInt(int row, int column, std::int32_t value);
    std::int32_t GetCellInt(int row, int column) const;

    // Selection.
    bool isRowSelected(int row) const;
    void setRowSelected(int row, bool selected);
    // Selects first..last (either order) and unselects every other row.
    void selectRowRange(int first, int last);
    // Selects that row alone, makes it the current row and scrolls it into view; a row
    // the list does not have changes nothing.
    void moveToRow(int row);
    // Collects the selected rows in ascending order, at most the buffer's capacity;
    // further selected rows are left out of the count.
    int CollectSelectedRows();
    // The collected row at index 1..count; throws std::out_of_range otherwise.
    int SelectedRow(int index) const;

    // The cell of the last edit and the text its commit took.
    int GetEditRow() const { return editRow_; }
    int GetEditColumn() const { return editColumn_; }
    const std::string& GetEditText() const { return editText_; }
    void CommitCellEdit();
    // Closes the editor without taking what was typed; the cell shows what it had.
    void CancelCellEdit();
    // Opens the editor on the current row, in the current column when that one is
    // editable, else in the first editable column; false when there is none. Inside
    // the editor Tab and Shift+Tab store the value and move to the row's next or
    // previous editable column; the column last edited stays the current one.
    bool EditCurrentCell();
    // Commits the open cell edit of every list inside root, before a command acts on
    // what the lists show.
    static void CommitEditsIn(QObject* root);

    const QLineEdit* cellEditor() const { return editor_; }
    const CBalloonHelp* balloon() const;

  signals:
    void cellDoubleClicked(int row, int column);
    // Row and column are -1 when the click hit no cell. The Menu key and Shift+F10
    // tell it too, for the current row, with the point below its cell.
    void cellRightClicked(int row, int column, QPoint globalPos);
    // Enter on the current row when it opened no editor.
    void rowEntered(int row);
    // The Delete key, outside the cell editor.
    void deleteKeyPressed();

  protected:
    virtual void OnSelectionTimer();
    virtual void ShowCellTip(int row, int column);
    virtual std::string GetCellTipText(int row, int column);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class DigitsValidator;
    using BindingTable = std::array<std::array<std::int32_t, list_values::kBoundRowCapacity>,
                                    list_values::kBoundColumnCount>;

    void startEdit(int row, int column, bool controlDown);
    void notifyCellChanged();
    void restartSelectionTimer();
    void dragScrollStep();
    void applyRowHeight();
    void menuFromKeyboard();
    bool editorKey(QKeyEvent* event);
    // One column step of the horizontal scroll; the current cell stays.
    void scrollColumns(bool right);
    // The editable column after (or before) column, -1 past the row's ends.
    int nextEditableColumn(int column, bool forward) const;
    // Tab in the cell editor: the value is stored and the next editable cell of the
    // row opens, or the focus leaves the list past the row's last one.
    void editNextCell(bool forward);
    bool readBound(std::int32_t offset, std::int32_t& value) const;
    bool writeBound(std::int32_t offset, std::int32_t value);

    ListTableModel* model_;
    int controlId_;
    std::span<unsigned char> block_;
    BindingTable bindings_{};
    QLineEdit* editor_ = nullptr;
    DigitsValidator* validator_ = nullptr;
    int rowHeight_ = 0;  // as asked by SetRowHeight
    bool enterOpensEditor_ = true;
    int editColumn_ = -1;
    int editRow_ = -1;
    std::string editText_;
    std::array<bool, list_values::kEditableColumnCount> editable_{};
    std::vector<int> selectedRows_;
    int hoverRow_ = -1;
    int hoverColumn_ = -1;
    QPointer<CBalloonHelp> balloon_;
    QBasicTimer selectionTimer_;
    QBasicTimer dragScrollTimer_;
    QPoint dragPos_;  // the pointer of the last range-drag move, in the viewport
    bool committing_ = false;
    // Whether the last left press went to the view; its release and click follow it.
    bool leftPressPassedOn_ = false;
    QPersistentModelIndex leftPressIndex_;
};
