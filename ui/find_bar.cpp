// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/find_bar.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <string_view>
#include <utility>

#include "edit/app_state.h"
#include "platform/key_sequences.h"
#include "res/ids.h"
#include "res/key_bindings.h"
#include "res/menus.h"
#include "res/strings.h"
#include "res/view_layout.h"
#include "ui/list_ctrl_ex.h"

namespace {

QString inScript(const AppState& state, const char* text) {
    return QString::fromStdString(scriptText(state, text));
}

// A key that acts while the focus is anywhere inside owner.
template <class Slot>
void bindKey(QWidget* owner, const QKeySequence& key, Slot slot) {
    // A binding slot with no key yields an empty sequence, and no shortcut is made for it.
    if (key.isEmpty()) return;
    // The shortcut is a child of owner and lives as long as it; the context makes it fire only
    // while the focus is in owner or one of its children.
    auto* shortcut = new QShortcut(key, owner);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, owner, slot);
}

template <class Slot>
void bindKeys(QWidget* owner, key_bindings::KeyId id, Slot slot) {
    // Each key of the binding gets its own shortcut, all calling the same slot.
    for (const QKeySequence& key : platform::keySequences(key_bindings::binding(id).keys))
        bindKey(owner, key, slot);
}

// The key a menu entry shows beside its text.
QKeySequence menuKey(int command) {
    // A command the main menu does not hold gets an empty sequence, which bindKey skips. Otherwise
    // the accelerator part that splitMenuText takes from the entry's text is parsed in portable
    // form.
    const menus::MenuEntry* entry = menus::findCommand(menus::mainMenu(), command);
    if (entry == nullptr) return {};
    const std::string_view key = menus::splitMenuText(entry->text).accelerator;
    return QKeySequence::fromString(
        QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())),
        QKeySequence::PortableText);
}

}  // namespace

FindBar::FindBar(CListCtrlEx& list, int nameColumn, const AppState& state, QWidget* page)
    : FindBar([&list]() -> CListCtrlEx& { return list; }, nameColumn, state, page) {}

FindBar::FindBar(ListFn list, int nameColumn, const AppState& state, QWidget* page)
    : QWidget(page), list_(std::move(list)), nameColumn_(nameColumn) {
    // list_ is called already here, so the function must answer a list from construction on; the
    // control id in the name tells the bars apart.
    setObjectName(QStringLiteral("findBar%1").arg(list_().controlId()));
    box_ = new QLineEdit(this);
    box_->setFixedWidth(view_layout::kFindBoxWidth);
    status_ = new QLabel(this);
    status_->setTextFormat(Qt::PlainText);
    // Needs box_ and status_, so it comes after both are made.
    showInScript(state);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(view_layout::kFindBarMargin, view_layout::kFindBarMargin,
                            view_layout::kFindBarMargin, view_layout::kFindBarMargin);
    row->setSpacing(view_layout::kFindBarSpacing);
    row->addWidget(box_);
    // The status text takes the width left over; the box keeps its fixed width.
    row->addWidget(status_, 1);
    hide();

    connect(box_, &QLineEdit::returnPressed, this, [this] { find(find_rows::Direction::Next); });
    connect(box_, &QLineEdit::textEdited, this, [this] { findAsTyped(); });
    // Escape is bound on the bar itself, so it closes the bar only while the focus is inside it.
    bindKeys(this, key_bindings::KeyId::FindClose, [this] { dismiss(); });
}

void FindBar::bindFindKeys(QWidget& owner, const std::function<FindBar*()>& current) {
    // Each step is wrapped so that current is asked for when the key fires, not when it is bound;
    // when it answers null the key does nothing.
    const auto act = [current](auto step) {
        return [current, step] {
            if (FindBar* bar = current()) step(*bar);
        };
    };
    bindKey(&owner, menuKey(ids::kEditFind), act([](FindBar& bar) { bar.open(); }));
    bindKey(&owner, menuKey(ids::kEditFindNext),
            act([](FindBar& bar) { bar.find(find_rows::Direction::Next); }));
    bindKeys(&owner, key_bindings::KeyId::FindPrevious,
             act([](FindBar& bar) { bar.find(find_rows::Direction::Previous); }));
}

void FindBar::showInScript(const AppState& state) {
    // Only a "not found" already on show is replaced by the new script's text; an empty or other
    // status is left as it is.
    const bool notFoundShown = !status_->text().isEmpty() && status_->text() == notFound_;
    notFound_ = inScript(state, strings::kFindNotFound);
    if (notFoundShown) status_->setText(notFound_);
    setAccessibleName(inScript(state, strings::kFindBarName));
    box_->setPlaceholderText(inScript(state, strings::kFindHint));
    box_->setAccessibleName(inScript(state, strings::kFindBoxName));
    status_->setAccessibleName(inScript(state, strings::kFindStatusName));
}

void FindBar::open() {
    show();
    box_->setFocus(Qt::ShortcutFocusReason);
    box_->selectAll();
}

void FindBar::dismiss() {
    list_().setFocus(Qt::OtherFocusReason);
    hide();
}

bool FindBar::find(find_rows::Direction direction) {
    // With an empty box, find opens the bar instead of searching and answers false.
    if (box_->text().isEmpty()) {
        open();
        return false;
    }
    return findFrom(list_().currentIndex().row(), direction);
}

void FindBar::findAsTyped() {
    // Each edit clears the status first, so an earlier "not found" does not stay; an emptied box
    // leaves the list where it is.
    status_->clear();
    if (box_->text().isEmpty()) return;
    // One before the current row, so that a current row that still matches stays.
    const int current = list_().currentIndex().row();
    // With row 5 current the search starts from 4, so Next reaches row 5 first. With no current
    // row (-1), or with row 0 current, it starts from -1.
    findFrom(current < 0 ? -1 : current - 1, find_rows::Direction::Next);
}

bool FindBar::findFrom(int start, find_rows::Direction direction) {
    CListCtrlEx& list = list_();
    const std::string text = box_->text().toStdString();
    if (text.empty()) return false;
    // An open cell is taken before the rows are read, as before any command.
    list.CommitCellEdit();
    const int row =
        find_rows::findRow(list.rowCount(), start, direction, text,
                           [&list, this](int r) { return list.cellText(r, nameColumn_); });
    // A hit clears the status, so "not found" stays only while the last search missed.
    status_->setText(row < 0 ? notFound_ : QString());
    list.moveToRow(row);
    return row >= 0;
}
