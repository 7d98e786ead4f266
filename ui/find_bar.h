#pragma once

#include <QWidget>

#include "edit/find_logic.h"

struct AppState;
class CListCtrlEx;
class QLabel;
class QLineEdit;

// The find bar under one of the view's lists: a text box and a status text. Ctrl+F
// anywhere on the list's page opens it with the focus in the box; Enter or F3 moves the
// list to the next row whose name holds the text, Shift+F3 to the previous one; Escape
// closes it and gives the focus back to the list. It only moves the selection and the
// current row: what the list holds never changes.
class FindBar : public QWidget {
    Q_OBJECT

  public:
    // Made hidden, as a child of page, the widget that holds the list too. Texts are
    // taken in the state's script once, as the view's titles are.
    FindBar(CListCtrlEx& list, int nameColumn, const AppState& state, QWidget* page);

    QLineEdit* textBox() const { return box_; }
    QLabel* statusText() const { return status_; }

    void open();
    void dismiss();
    // Moves the list to the row find_rows::findRow answers from its current row; false,
    // with "not found" on the bar, when there is none.
    bool find(find_rows::Direction direction);

  private:
    CListCtrlEx& list_;
    int nameColumn_;
    QLineEdit* box_ = nullptr;
    QLabel* status_ = nullptr;
    QString notFound_;
};
