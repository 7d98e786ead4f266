// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/menus.h"

#include <array>

#include "res/icons.h"
#include "res/ids.h"
#include "res/strings.h"

namespace menus {
namespace {

// Builds a command entry with no submenu; disabled becomes initiallyDisabled, which only the
// recent-file placeholder and the clipboard entries set.
constexpr MenuEntry command(const char* text, int id, bool disabled = false) {
    return {EntryKind::Command, text, id, disabled, {}};
}
// Marks the entry keyShownOnly, so its tab text is for display and the accelerator table carries
// no binding for it; Ctrl+F and F3 are bound by the page that acts on them.
constexpr MenuEntry shownKey(const char* text, int id) {
    return {EntryKind::Command, text, id, false, {}, true};
}
// Null text and id 0 follow the MenuEntry rules for a separator.
constexpr MenuEntry separator() { return {EntryKind::Separator, nullptr, 0, false, {}}; }
// Popups carry id 0, so findIn never matches them; items is a span over a namespace-scope
// constexpr array, so it stays valid for the whole run.
constexpr MenuEntry popup(const char* text, std::span<const MenuEntry> items) {
    return {EntryKind::Popup, text, 0, false, items};
}
// Builds a popup the same way as popup(); used for the appearance, save type and script submenus.
constexpr MenuEntry choices(const char* text, std::span<const MenuEntry> items) {
    return {EntryKind::Popup, text, 0, false, items, false, true};
}

// ---- Menu 128 ----

// The recent-file entry is a greyed placeholder until the list has paths.
constexpr std::array kFileMenu{
    command("打开(&O)...\tCtrl+O", ids::kFileOpen),
    command("保存(&S)\tCtrl+S", ids::kFileSave),
    command("另存为(&A)...", ids::kFileSaveAs),
    command("重新载入(&R)\tF5", ids::kFileReload),
    command("查看修改(&D)...\tCtrl+D", ids::kFileReview),
    command("恢复原始存档(&G)...", ids::kFileRestore),
    command("首次覆盖前备份原文件(&B)", ids::kFileKeepBackup),
    separator(),
    command("最近的文件", ids::kFileMruFirst, true),
    separator(),
    command("退出(&X)", ids::kAppExit),
};

// Undo and redo are enabled by their handler while there is a step; the clipboard
// commands have no handlers anywhere, so they stay greyed.
constexpr std::array kEditMenu{
    command("撤消(&U)\tCtrl+Z", ids::kEditUndo),
    command("重做(&R)\tCtrl+Y", ids::kEditRedo),
    separator(),
    command("剪切(&T)\tCtrl+X", ids::kEditCut, true),
    command("复制(&C)\tCtrl+C", ids::kEditCopy, true),
    command("粘贴(&P)\tCtrl+V", ids::kEditPaste, true),
    separator(),
    shownKey("查找(&F)...\tCtrl+F", ids::kEditFind),
    shownKey("查找下一个(&N)\tF3", ids::kEditFindNext),
};

// Reached through the 视图 menu as the 外观 submenu.
constexpr std::array kAppearanceMenu{
    command("跟随系统", ids::kAppearanceSystem),
    command("浅色", ids::kAppearanceLight),
    command("深色", ids::kAppearanceDark),
};

constexpr std::array kViewMenu{
    command("工具栏(&T)", ids::kViewToolBar),
    command("状态栏(&S)", ids::kViewStatusBar),
    choices("外观(&L)", kAppearanceMenu),
};

// The entries are listed with automatic detection first, though its id (32793) lies between the
// two named types.
constexpr std::array kSaveTypeMenu{
    command("自动获取", ids::kSaveTypeAuto),
    command("Halvet", ids::kSaveTypeHalvet),
    command("Ostrel", ids::kSaveTypeOstrel),
};

constexpr std::array kScriptMenu{
    command("简体", ids::kScriptSimplified),
    command("繁体", ids::kScriptTraditional),
};

// The save type and script choices sit in the help menu, not in 视图.
constexpr std::array kHelpMenu{
    command("关于 HLVT_Edit(&A)...", ids::kAppAbout),
    choices("存档类型", kSaveTypeMenu),
    choices("系统", kScriptMenu),
    command("键盘快捷键(&K)", ids::kHelpKeys),
};

// The order of this array is the order of the menu bar.
constexpr std::array kMainTopLevel{
    popup("文件(&F)", kFileMenu),
    popup("编辑(&E)", kEditMenu),
    popup("视图(&V)", kViewMenu),
    popup("帮助(&H)", kHelpMenu),
};

// ---- Menu 132: one popup per position ----

constexpr std::array kAttributePopup{
    command(strings::kMenuAdd, ids::kAttrAdd),
    command(strings::kMenuDelete, ids::kAttrDelete),
    command(strings::kMenuModify, ids::kAttrModify),
    separator(),
    command(strings::kMenuSetQuantity, ids::kSoulSetCount),
    command(strings::kMenuSetAll, ids::kSoulSetAll),
};

// Position 2 of menu 132; its add and modify ids are reused by the skill popup, so the window that
// showed the menu decides what they do.
constexpr std::array kItemPopup{
    command(strings::kMenuAdd, ids::kItemAdd),
    command(strings::kMenuModify, ids::kItemModify),
    command(strings::kMenuCopyAttributes, ids::kItemCopyAttrs),
    command(strings::kMenuPasteAttributes, ids::kItemPasteAttrs),
    command(strings::kMenuDelete, ids::kItemDelete),
};

// Shares kItemAdd and kItemModify with the item popup; only kSkillRaiseAll is its own.
constexpr std::array kSkillPopup{
    command(strings::kMenuAdd, ids::kItemAdd),
    command(strings::kMenuModify, ids::kItemModify),
    command(strings::kMenuRaiseAll, ids::kSkillRaiseAll),
};

// Reuses kAttrModify; the receiving window gives it its meaning.
constexpr std::array kListPopup{
    command(strings::kMenuModify, ids::kAttrModify),
    command(strings::kMenuSelectAll, ids::kListSelectAll),
    command(strings::kMenuInvertSelection, ids::kListInvert),
};

// Both entries act on many rows: the selected ones, or every row shown.
constexpr std::array kGoodsPopup{
    command(strings::kMenuSetQuantity, ids::kGoodsSetQuantity),
    command(strings::kMenuSetAll, ids::kGoodsSetAll),
};

// Position 0 is a plain item without a popup.
constexpr std::array kContextTopLevel{
    command(strings::kMenuItem, ids::kItemPlain), popup(strings::kMenuAttributes, kAttributePopup),
    popup(strings::kMenuItems, kItemPopup),       popup(strings::kMenuSkills, kSkillPopup),
    popup(strings::kMenuList, kListPopup),        popup(strings::kMenuGoods, kGoodsPopup),
};

// The ids here are the values menuById compares against.
constexpr MenuResource kMainMenu{ids::kMainMenu, kMainTopLevel};
constexpr MenuResource kContextMenus{ids::kContextMenus, kContextTopLevel};

// ---- Accelerators 128 ----

constexpr std::array kAccelerators{
    Accelerator{"Ctrl+N", ids::kFileNew},      Accelerator{"Ctrl+O", ids::kFileOpen},
    Accelerator{"Ctrl+S", ids::kFileSave},     Accelerator{"Ctrl+Z", ids::kEditUndo},
    Accelerator{"Ctrl+X", ids::kEditCut},      Accelerator{"Ctrl+C", ids::kEditCopy},
    Accelerator{"Ctrl+V", ids::kEditPaste},    Accelerator{"Alt+Backspace", ids::kEditUndo},
    Accelerator{"Shift+Del", ids::kEditCut},   Accelerator{"Ctrl+Ins", ids::kEditCopy},
    Accelerator{"Shift+Ins", ids::kEditPaste}, Accelerator{"F6", ids::kNextPane},
    Accelerator{"Shift+F6", ids::kPrevPane},   Accelerator{"F5", ids::kFileReload},
    Accelerator{"Ctrl+Y", ids::kEditRedo},     Accelerator{"Ctrl+Shift+Z", ids::kEditRedo},
    Accelerator{"Ctrl+D", ids::kFileReview},
};

// ---- Tool bar 128 ----

constexpr std::array kToolBar{
    ToolBarButton{ids::kFileOpen, icons::kOpen, false},
    ToolBarButton{ids::kFileSave, icons::kSave, false},
    ToolBarButton{0, nullptr, false},
    ToolBarButton{ids::kEditCut, icons::kCut, true},
    ToolBarButton{ids::kEditCopy, icons::kCopy, true},
    ToolBarButton{ids::kEditPaste, icons::kPaste, true},
    ToolBarButton{0, nullptr, false},
    ToolBarButton{ids::kFilePrint, icons::kPrint, true},
    ToolBarButton{ids::kAppAbout, icons::kAbout, false},
};

// Id 0 marks the message pane; the variant indicator pane starts with empty text, the three key
// panes with their indicator texts.
constexpr std::array kStatusPanes{
    StatusPane{0, ""},
    StatusPane{ids::kVariantIndicator, ""},
    StatusPane{ids::kPaneCaps, strings::kCapsPane},
    StatusPane{ids::kPaneNum, strings::kNumPane},
    StatusPane{ids::kPaneScroll, strings::kScrollPane},
};

// Depth-first search: each popup is searched fully before the entries after it, so with duplicate
// ids the earliest wins, e.g. kItemAdd in menu 132 resolves to the item popup at position 2, not
// the skill popup at position 3.
const MenuEntry* findIn(std::span<const MenuEntry> entries, int id) {
    for (const MenuEntry& entry : entries) {
        if (entry.kind == EntryKind::Command && entry.id == id) return &entry;
        if (entry.kind == EntryKind::Popup) {
            if (const MenuEntry* found = findIn(entry.items, id)) return found;
        }
    }
    // Also reached for id 0, since only command entries are compared and none of them has id 0.
    return nullptr;
}

}  // namespace

// Both return references to namespace-scope constexpr objects, valid for the program's lifetime.
const MenuResource& mainMenu() { return kMainMenu; }
const MenuResource& contextMenus() { return kContextMenus; }

// Only ids 128 and 132 are known; any other id gives null.
const MenuResource* menuById(int id) {
    if (id == kMainMenu.id) return &kMainMenu;
    if (id == kContextMenus.id) return &kContextMenus;
    return nullptr;
}

// Each span views a whole constexpr array, separators and disabled buttons included.
std::span<const Accelerator> accelerators() { return kAccelerators; }
std::span<const ToolBarButton> toolBar() { return kToolBar; }
std::span<const StatusPane> statusPanes() { return kStatusPanes; }

// Starts at the top level, so a top-level command such as position 0 of menu 132 (kItemPlain) is
// found as well.
const MenuEntry* findCommand(const MenuResource& menu, int id) { return findIn(menu.topLevel, id); }

}  // namespace menus
