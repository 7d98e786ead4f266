// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

#include "edit/find_logic.h"

struct AppState;
class CListCtrlEx;
class QLabel;
class QLineEdit;

// The find bar under one of the view's lists, or under the basic page's two skill lists:
// a text box and a status text. Ctrl+F anywhere in the view (编辑 → 查找) opens the shown
// page's bar with the focus in the box; typing moves the list to the first row from the current one
// whose name holds the text; Enter or F3 to the next, Shift+F3 to the previous one; Escape closes
// it and gives the focus back to the list. It only moves the selection and the current row: what
// the list holds never changes.
class FindBar : public QWidget {
    Q_OBJECT

  public:
    // The list searched, asked for at every search (one of several, for a page with more).
    using ListFn = std::function<CListCtrlEx&()>;

    // Made hidden, as a child of page, the widget that holds the list too. Texts are
    // taken in the state's script, and again from showInScript when the script changes.
    FindBar(CListCtrlEx& list, int nameColumn, const AppState& state, QWidget* page);
    FindBar(ListFn list, int nameColumn, const AppState& state, QWidget* page);

    // The hint, the names and a "not found" on show shown in the state's script; what
    // was typed stays.
    void showInScript(const AppState& state);

    // Ctrl+F and F3 (the menu's 查找 and 查找下一个) and Shift+F3, while the focus is
    // anywhere inside owner, for the bar current answers (none: nothing). Bound once
    // for the whole view, so that they act with the focus on the tabs as well.
    static void bindFindKeys(QWidget& owner, const std::function<FindBar*()>& current);

    QLineEdit* textBox() const { return box_; }
    QLabel* statusText() const { return status_; }

    void open();
    void dismiss();
    // Moves the list to the row find_rows::findRow answers from its current row; false,
    // with "not found" on the bar, when there is none. Without a text it opens the bar.
    bool find(find_rows::Direction direction);

  private:
    // As the text is typed: from the current row itself on.
    void findAsTyped();
    bool findFrom(int start, find_rows::Direction direction);

    ListFn list_;
    int nameColumn_;
    QLineEdit* box_ = nullptr;
    QLabel* status_ = nullptr;
    QString notFound_;
};
