// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/key_help.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <set>
#include <span>

#include "edit/app_state.h"
#include "platform/dialog_builder.h"
#include "res/key_bindings.h"
#include "res/menus.h"

namespace {

namespace kb = key_bindings;

// Joins with ", " between keys; an empty vector gives an empty string.
std::string join(const std::vector<std::string>& keys) {
    std::string out;
    for (const std::string& key : keys) out += (out.empty() ? "" : ", ") + key;
    return out;
}

// Empty keys and keys already present are skipped, so the first-seen order is kept without
// repeats.
void add(std::vector<std::string>& keys, std::string_view key) {
    if (key.empty()) return;
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.emplace_back(key);
}

// "打开(&O)..." is "打开".
std::string labelOf(std::string_view label) {
    // The mnemonic is removed first, then the loop strips every trailing dot.
    std::string text = platform::withoutMnemonic(
                           QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())))
                           .toStdString();
    while (text.ends_with('.')) text.pop_back();
    return text;
}

void collectMenu(std::span<const menus::MenuEntry> entries, const AppState& state,
                 std::set<int>& inMenu, std::vector<KeyHelpRow>& rows) {
    // All rows from the menu take the main view's place text.
    const std::string place = scriptText(state, kb::placeText(kb::Place::MainView));
    for (const menus::MenuEntry& entry : entries) {
        // A popup's entries are collected first; the popup itself is not a command, so the
        // continue below skips it.
        if (entry.kind == menus::EntryKind::Popup) collectMenu(entry.items, state, inMenu, rows);
        if (entry.kind != menus::EntryKind::Command) continue;
        // Recorded before the disabled check, so a greyed command's accelerators also stay out of
        // the second pass in keyHelpRows.
        inMenu.insert(entry.id);
        // A greyed entry has no handler: its keys do nothing.
        if (entry.initiallyDisabled) continue;
        const menus::SplitText split = menus::splitMenuText(entry.text);
        std::vector<std::string> keys;
        // The key shown in the entry's text comes first, then the accelerator table's keys for the
        // same command, without repeats; a command with no key gets no row.
        add(keys, split.accelerator);
        for (const menus::Accelerator& accelerator : menus::accelerators()) {
            if (accelerator.command == entry.id) add(keys, accelerator.keys);
        }
        if (!keys.empty())
            rows.push_back({join(keys), scriptText(state, labelOf(split.label)), place});
    }
}

}  // namespace

std::vector<KeyHelpRow> keyHelpRows(const AppState& state) {
    std::vector<KeyHelpRow> rows;
    std::set<int> inMenu;
    collectMenu(menus::mainMenu().topLevel, state, inMenu, rows);

    // Accelerators of commands no entry shows, in table order, one row per command.
    const std::string window = scriptText(state, kb::placeText(kb::Place::MainView));
    std::vector<int> done;
    for (const menus::Accelerator& accelerator : menus::accelerators()) {
        const int command = accelerator.command;
        // inMenu leaves out commands already listed from the menu; done keeps each remaining
        // command to a single row that gathers all its keys.
        if (inMenu.contains(command) || std::find(done.begin(), done.end(), command) != done.end())
            continue;
        done.push_back(command);
        std::vector<std::string> keys;
        for (const menus::Accelerator& other : menus::accelerators()) {
            if (other.command == command) add(keys, other.keys);
        }
        std::string action;
        // The last matching text wins; a command without one gets an empty action.
        for (const kb::CommandText& text : kb::kAcceleratorTexts) {
            if (text.command == command) action = scriptText(state, text.text);
        }
        rows.push_back({join(keys), action, window});
    }

    // Every binding gets a row, even one whose keys are all null, which then shows an empty key
    // text.
    for (const kb::KeyBinding& binding : kb::kBindings) {
        std::vector<std::string> keys;
        for (const char* key : binding.keys) {
            if (key != nullptr) add(keys, key);
        }
        rows.push_back({join(keys), scriptText(state, binding.action),
                        scriptText(state, kb::placeText(binding.place))});
    }
    return rows;
}

CKeyHelpDialog::CKeyHelpDialog(const AppState& state, QWidget* parent) : QDialog(parent) {
    const auto text = [&state](const char* t) {
        return QString::fromStdString(scriptText(state, t));
    };
    setWindowTitle(text(kb::kHelpCaption));

    const std::vector<KeyHelpRow> rows = keyHelpRows(state);
    // Three columns: keys, action, place.
    table_ = new QTableWidget(static_cast<int>(rows.size()), 3, this);
    table_->setHorizontalHeaderLabels(
        {text(kb::kHelpKeysColumn), text(kb::kHelpActionColumn), text(kb::kHelpPlaceColumn)});
    table_->setAccessibleName(text(kb::kHelpCaption));
    table_->verticalHeader()->hide();
    // Read-only, and a click selects the whole row.
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setWordWrap(false);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const KeyHelpRow& row = rows[static_cast<std::size_t>(r)];
        table_->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(row.keys)));
        table_->setItem(r, 1, new QTableWidgetItem(QString::fromStdString(row.action)));
        table_->setItem(r, 2, new QTableWidgetItem(QString::fromStdString(row.place)));
    }
    // One line a row, every column as wide as its texts, and the page as wide as they.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() +
                                                    kb::kHelpRowPadding);
    table_->resizeColumnsToContents();
    table_->horizontalHeader()->setStretchLastSection(true);
    // Both frame edges and the vertical scroll bar's width are counted with the columns, so the
    // columns still fit while the scroll bar shows.
    int wide = table_->frameWidth() * 2 + table_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < table_->columnCount(); ++c) wide += table_->columnWidth(c);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* close = buttons->addButton(text(kb::kHelpClose), QDialogButtonBox::RejectRole);
    // Close is the only button and the default, so Enter closes the dialog through reject.
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addWidget(table_, 1);
    column->addWidget(buttons);
    const QMargins margins = column->contentsMargins();
    // At least kHelpWidth wide, wider when the columns and the layout margins need more; the
    // height is always kHelpHeight.
    resize(std::max(kb::kHelpWidth, wide + margins.left() + margins.right()), kb::kHelpHeight);
}
