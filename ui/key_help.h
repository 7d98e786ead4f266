// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <string>
#include <vector>

struct AppState;
class QTableWidget;

// The help page of every key of the window: the keys of the menu's entries and of the
// accelerators (res/menus.cpp), then those the widgets bind themselves
// (res/key_bindings.h), each with what it does and where.
struct KeyHelpRow {
    std::string keys;  // portable text, several joined by ", "
    std::string action;
    std::string place;
    bool operator==(const KeyHelpRow&) const = default;
};

// In the state's script.
std::vector<KeyHelpRow> keyHelpRows(const AppState& state);

// Shown modally from 帮助 → 键盘快捷键.
class CKeyHelpDialog : public QDialog {
    Q_OBJECT

  public:
    CKeyHelpDialog(const AppState& state, QWidget* parent = nullptr);

    QTableWidget* table() const { return table_; }

  private:
    QTableWidget* table_ = nullptr;
};
