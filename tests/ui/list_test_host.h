// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/command_target.h"
#include "ui/list_ctrl_ex.h"

namespace list_test {

// One OnNotify call as a receiver saw it, with the list's edit state read at that moment.
struct Note {
    std::string receiver;
    int controlId;
    int code;
    int row;
    int column;
    std::string text;
    bool operator==(const Note&) const = default;
};

inline void PrintTo(const Note& n, std::ostream* os) {
    *os << "{" << n.receiver << " id " << n.controlId << " code " << n.code << " cell " << n.row
        << "," << n.column << " text \"" << n.text << "\"}";
}

class Recorder : public QWidget, public platform::CommandTarget {
  public:
    Recorder(std::string name, std::vector<Note>* log, QWidget* parent = nullptr)
        : QWidget(parent), name_(std::move(name)), log_(log) {}
    void watch(const CListCtrlEx* list) { list_ = list; }
    bool OnCommand(int) override { return false; }
    void OnNotify(int controlId, int code) override {
        log_->push_back({name_, controlId, code, list_ ? list_->GetEditRow() : -2,
                         list_ ? list_->GetEditColumn() : -2,
                         list_ ? list_->GetEditText() : std::string()});
    }

  private:
    std::string name_;
    std::vector<Note>* log_;
    const CListCtrlEx* list_ = nullptr;
};

constexpr int kListId = 1104;
constexpr int kRowHeight = 21;

// grand (a CommandTarget) > middle (plain widget) > parent (a CommandTarget) > list, and
// a line edit beside them to take the focus away. Columns 0 "名称" 60 px, 1 "数量" 80 px,
// 2 "其他" 80 px; row r reads "row r", "r*10", "".
struct ListHost {
    explicit ListHost(int rows = 8, QSize listSize = QSize(300, 260)) {
        grand.resize(420, 340);
        middle = new QWidget(&grand);
        middle->setGeometry(0, 0, 420, 300);
        parent = new Recorder("parent", &log, middle);
        parent->setGeometry(0, 0, 420, 300);
        list = new CListCtrlEx(parent, kListId);
        list->setGeometry(QRect(QPoint(0, 0), listSize));
        other = new QLineEdit(&grand);
        other->setGeometry(0, 305, 200, 30);
        list->insertColumn("名称", 60);
        list->insertColumn("数量", 80);
        list->insertColumn("其他", 80);
        list->SetRowHeight(kRowHeight);
        list->CreateCellEditor();
        for (int r = 0; r < rows; ++r) {
            list->insertRow("row " + std::to_string(r));
            list->setCellText(r, 1, std::to_string(r * 10));
        }
        parent->watch(list);
        grand.watch(list);
        grand.show();
        grand.activateWindow();
        (void)QTest::qWaitForWindowActive(&grand);
    }
    ~ListHost() { grand.close(); }

    QWidget* viewport() const { return list->viewport(); }
    QRect cellRect(int row, int column) const {
        return list->visualRect(list->model()->index(row, column));
    }
    QPoint cellCentre(int row, int column) const { return cellRect(row, column).center(); }
    // A point in row r at x pixels from the viewport's left edge.
    QPoint rowPoint(int row, int x) const { return QPoint(x, cellRect(row, 0).center().y()); }

    void click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(viewport(), Qt::LeftButton, modifiers, at);
    }
    void clickCell(int row, int column, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        click(cellCentre(row, column), modifiers);
    }
    // Opens the editor on a cell and types text over its selected content.
    void edit(int row, int column, const QString& text) {
        clickCell(row, column);
        QTest::keyClicks(const_cast<QLineEdit*>(list->cellEditor()), text);
    }
    bool editorShown() const {
        return list->cellEditor() != nullptr && list->cellEditor()->isVisible();
    }

    std::vector<int> selectedRows() const {
        std::vector<int> rows;
        for (int r = 0; r < list->rowCount(); ++r) {
            if (list->isRowSelected(r)) rows.push_back(r);
        }
        return rows;
    }

    std::vector<Note> log;
    Recorder grand{"grand", &log};
    QWidget* middle = nullptr;
    Recorder* parent = nullptr;
    CListCtrlEx* list = nullptr;
    QLineEdit* other = nullptr;
};

// A pointer move with the given buttons held, delivered as the window system would.
inline void moveTo(QWidget* viewport, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
}

// Runs the event loop until done() holds; false when timeoutMs passed first. (The QTRY_
// macros report to QtTest, not to GoogleTest.)
inline bool waitFor(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QTest::qWait(10);
    }
    return true;
}

}  // namespace list_test
