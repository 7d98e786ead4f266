#include "ui/find_bar.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

#include "catalogue/script_text.h"
#include "res/shell_texts.h"
#include "res/strings.h"
#include "res/view_layout.h"
#include "ui/list_ctrl_ex.h"

namespace {

QString inScript(const AppState& state, const char* text) {
    return QString::fromStdString(scriptText(state, text));
}

// A key that acts while the focus is anywhere inside owner.
template <class Slot>
void bindKey(QWidget* owner, const char* keys, Slot slot) {
    auto* shortcut = new QShortcut(QKeySequence(QString::fromUtf8(keys)), owner);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, owner, slot);
}

}  // namespace

FindBar::FindBar(CListCtrlEx& list, int nameColumn, const AppState& state, QWidget* page)
    : QWidget(page),
      list_(list),
      nameColumn_(nameColumn),
      notFound_(inScript(state, strings::kFindNotFound)) {
    setObjectName(QStringLiteral("findBar%1").arg(list.controlId()));
    setAccessibleName(inScript(state, strings::kFindBarName));
    box_ = new QLineEdit(this);
    box_->setPlaceholderText(inScript(state, strings::kFindHint));
    box_->setAccessibleName(inScript(state, strings::kFindBoxName));
    box_->setFixedWidth(view_layout::kFindBoxWidth);
    status_ = new QLabel(this);
    status_->setTextFormat(Qt::PlainText);
    status_->setAccessibleName(inScript(state, strings::kFindStatusName));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(view_layout::kFindBarMargin, view_layout::kFindBarMargin,
                            view_layout::kFindBarMargin, view_layout::kFindBarMargin);
    row->setSpacing(view_layout::kFindBarSpacing);
    row->addWidget(box_);
    row->addWidget(status_, 1);
    hide();

    connect(box_, &QLineEdit::returnPressed, this, [this] { find(find_rows::Direction::Next); });
    connect(box_, &QLineEdit::textEdited, status_, &QLabel::clear);
    bindKey(page, shell_values::kFindKeys, [this] { open(); });
    bindKey(page, shell_values::kFindNextKeys, [this] { find(find_rows::Direction::Next); });
    bindKey(page, shell_values::kFindPreviousKeys,
            [this] { find(find_rows::Direction::Previous); });
    bindKey(this, shell_values::kFindCloseKeys, [this] { dismiss(); });
}

void FindBar::open() {
    show();
    box_->setFocus(Qt::ShortcutFocusReason);
    box_->selectAll();
}

void FindBar::dismiss() {
    list_.setFocus(Qt::OtherFocusReason);
    hide();
}

bool FindBar::find(find_rows::Direction direction) {
    const std::string text = box_->text().toStdString();
    if (text.empty()) return false;
    // An open cell is taken before the rows are read, as before any command.
    list_.CommitCellEdit();
    const int row =
        find_rows::findRow(list_.rowCount(), list_.currentIndex().row(), direction, text,
                           [this](int r) { return list_.cellText(r, nameColumn_); });
    status_->setText(row < 0 ? notFound_ : QString());
    list_.moveToRow(row);
    return row >= 0;
}
