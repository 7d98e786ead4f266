// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

#include "res/ids.h"

// The keys of the window that neither a menu entry nor an accelerator (menus.cpp)
// names: where each acts and what it does. The widgets bind them from here, and the
// help page of keys, the README and the manual page list them after the menu's keys.
// Keys are Qt's portable key-sequence text ("Ctrl+PgDown"); texts are simplified
// Chinese in UTF-8 and pass through scriptText.
namespace key_bindings {

enum class KeyId {
    NextTab,
    PreviousTab,
    FindPrevious,
    FindClose,
    FirstRow,
    LastRow,
    ScrollLeft,
    ScrollRight,
    OpenRow,
    EditCell,
    DeleteRows,
    RowMenu,
    CommitCell,
    CancelCell,
    NextCell,
    PreviousCell,
};

enum class Place { MainView, FindBar, List, CellEditor };

struct KeyBinding {
    KeyId id;
    Place place;
    std::array<const char*, 3> keys;  // null past the last
    const char* action;
};

inline constexpr std::array kBindings{
    KeyBinding{
        KeyId::NextTab, Place::MainView, {"Ctrl+Tab", "Ctrl+PgDown", nullptr}, "下一个标签页"},
    KeyBinding{KeyId::PreviousTab,
               Place::MainView,
               {"Ctrl+Shift+Tab", "Ctrl+Shift+Backtab", "Ctrl+PgUp"},
               "上一个标签页"},
    KeyBinding{KeyId::FindPrevious, Place::FindBar, {"Shift+F3", nullptr, nullptr}, "查找上一个"},
    KeyBinding{KeyId::FindClose, Place::FindBar, {"Esc", nullptr, nullptr}, "关闭查找栏"},
    KeyBinding{KeyId::FirstRow, Place::List, {"Home", "Ctrl+Home", nullptr}, "第一行"},
    KeyBinding{KeyId::LastRow, Place::List, {"End", "Ctrl+End", nullptr}, "最后一行"},
    KeyBinding{KeyId::ScrollLeft, Place::List, {"Left", nullptr, nullptr}, "各列向左滚动"},
    KeyBinding{KeyId::ScrollRight, Place::List, {"Right", nullptr, nullptr}, "各列向右滚动"},
    KeyBinding{KeyId::OpenRow,
               Place::List,
               {"Return", "Enter", nullptr},
               "修改物品；编辑数值；在物品对话框中为“确定”"},
    KeyBinding{KeyId::EditCell, Place::List, {"F2", nullptr, nullptr}, "编辑数值"},
    KeyBinding{KeyId::DeleteRows, Place::List, {"Del", nullptr, nullptr}, "删除选中的行"},
    KeyBinding{KeyId::RowMenu, Place::List, {"Shift+F10", "Menu", nullptr}, "当前行的菜单"},
    KeyBinding{KeyId::CommitCell, Place::CellEditor, {"Return", "Enter", nullptr}, "存入数值"},
    KeyBinding{KeyId::CancelCell, Place::CellEditor, {"Esc", nullptr, nullptr}, "放弃输入"},
    KeyBinding{KeyId::NextCell,
               Place::CellEditor,
               {"Tab", nullptr, nullptr},
               "存入并到本行下一个数值或下一个控件"},
    KeyBinding{KeyId::PreviousCell,
               Place::CellEditor,
               {"Shift+Tab", "Shift+Backtab", nullptr},
               "存入并到本行上一个数值或上一个控件"},
};

constexpr const KeyBinding& binding(KeyId id) {
    for (const KeyBinding& b : kBindings) {
        if (b.id == id) return b;
    }
    return kBindings.front();
}

// Where a key acts, as the help page names it.
constexpr const char* placeText(Place place) {
    switch (place) {
        case Place::MainView:
            return "主窗口";
        case Place::FindBar:
            return "查找栏";
        case Place::List:
            return "列表";
        case Place::CellEditor:
            return "数值编辑框";
    }
    return "";
}

// What the accelerators without a menu entry do; the others are named by their entry.
struct CommandText {
    int command;
    const char* text;
};
inline constexpr std::array kAcceleratorTexts{
    CommandText{ids::kFileNew, "新建"},
    CommandText{ids::kNextPane, "下一个窗格"},
    CommandText{ids::kPrevPane, "上一个窗格"},
};

// The help page of keys.
inline constexpr const char* kHelpCaption = "键盘快捷键";
inline constexpr const char* kHelpKeysColumn = "按键";
inline constexpr const char* kHelpActionColumn = "作用";
inline constexpr const char* kHelpPlaceColumn = "位置";
inline constexpr const char* kHelpClose = "关闭(&L)";
inline constexpr int kHelpWidth = 560;
inline constexpr int kHelpHeight = 460;
inline constexpr int kHelpRowPadding = 6;

}  // namespace key_bindings
