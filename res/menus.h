#pragma once

#include <span>
#include <string_view>

// Menus, accelerators, tool bar and status bar panes of the frame, as data. Menu
// texts carry the & mnemonic and, after a tab, the accelerator text shown beside
// the item.
namespace menus {

enum class EntryKind { Command, Separator, Popup };

struct MenuEntry {
    EntryKind kind;
    const char* text;  // null for a separator
    int id;            // 0 for a popup or a separator
    bool initiallyDisabled;
    std::span<const MenuEntry> items;  // the popup's entries
    // The key after the tab is bound where it acts (a page of the view), not by the
    // menu: the entry only shows it.
    bool keyShownOnly = false;
};

struct MenuResource {
    int id;
    std::span<const MenuEntry> topLevel;
};

// Keys in Qt's portable key-sequence text ("Ctrl+O", "Shift+Del"), so this layer
// needs no Qt types.
struct Accelerator {
    const char* keys;
    int command;
};

struct ToolBarButton {
    int command;       // 0 for a separator
    const char* icon;  // resource path of the 16 x 15 image; null for a separator
    bool disabled;     // commands without a handler stay greyed
};

struct StatusPane {
    int id;            // 0 for the message pane
    const char* text;  // the indicator's text, shown while its key is on
};

const MenuResource& mainMenu();      // menu 128
const MenuResource& contextMenus();  // menu 132
// The menu resource with that id, or null.
const MenuResource* menuById(int id);

std::span<const Accelerator> accelerators();  // table 128
std::span<const ToolBarButton> toolBar();     // tool bar 128
std::span<const StatusPane> statusPanes();

// An entry's text up to its tab, and the accelerator text after it (empty without a tab).
struct SplitText {
    std::string_view label;
    std::string_view accelerator;
};
constexpr SplitText splitMenuText(std::string_view text) {
    const auto tab = text.find('\t');
    if (tab == std::string_view::npos) return {text, {}};
    return {text.substr(0, tab), text.substr(tab + 1)};
}

// The command entry with that id anywhere in the resource, or null.
const MenuEntry* findCommand(const MenuResource& menu, int id);

}  // namespace menus
