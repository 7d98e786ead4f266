// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every fixed number of the program: commands, controls, resources, notifications.
// Windows route commands and notifications by these values.
namespace ids {

// Resources.
constexpr int kMainMenu = 128;  // also accelerators, tool bar, icon, template string
constexpr int kContextMenus = 132;
constexpr int kAboutDialog = 100;
constexpr int kFormView = 101;
constexpr int kBasicDialog = 130;
constexpr int kItemDialog = 133;
constexpr int kComboDialog = 134;
constexpr int kReviewDialog = 135;
constexpr int kNumberDialog = 136;

// File and frame commands.
constexpr int kFileNew = 57600;
constexpr int kFileOpen = 57601;
constexpr int kFileSave = 57603;
constexpr int kFileSaveAs = 57604;
constexpr int kFileKeepBackup = 32810;  // check item: keep NAME.bak before the first overwrite
constexpr int kFileReload = 32811;      // the current file again, from disk
constexpr int kFileReview = 32812;      // what the save in memory changes against its file
constexpr int kFileRestore = 32813;     // the backup beside the file, as edits over the save
constexpr int kFilePrint = 57607;
constexpr int kFileMruFirst = 57616;
constexpr int kAppExit = 57665;
constexpr int kAppAbout = 57664;
constexpr int kEditUndo = 57643;
constexpr int kEditRedo = 57644;
constexpr int kEditCut = 57635;
constexpr int kEditCopy = 57634;
constexpr int kEditPaste = 57637;
constexpr int kEditFind = 57636;      // the find bar of the page shown
constexpr int kEditFindNext = 57640;  // its next match
constexpr int kHelpKeys = 32860;      // the page of every key
constexpr int kNextPane = 57680;
constexpr int kPrevPane = 57681;
constexpr int kViewToolBar = 59392;
constexpr int kViewStatusBar = 59393;
constexpr int kVariantIndicator = 1106;
// 视图 → 外观: as the desktop prefers, light, dark.
constexpr int kAppearanceSystem = 32840;
constexpr int kAppearanceLight = 32841;
constexpr int kAppearanceDark = 32842;

// Save type and script commands.
constexpr int kSaveTypeAuto = 32793;
constexpr int kSaveTypeHalvet = 32792;
constexpr int kSaveTypeOstrel = 32794;
constexpr int kScriptSimplified = 32802;
constexpr int kScriptTraditional = 32803;

// Context-menu commands; their meaning depends on the window that showed the menu.
constexpr int kItemPlain = 32777;
constexpr int kAttrAdd = 32774;
constexpr int kAttrDelete = 32775;
constexpr int kAttrModify = 32776;
constexpr int kItemAdd = 32780;
constexpr int kItemModify = 32781;
constexpr int kItemCopyAttrs = 32782;
constexpr int kItemPasteAttrs = 32783;
constexpr int kItemDelete = 32784;
constexpr int kListSelectAll = 32797;
constexpr int kListInvert = 32798;
// One number for many rows: the selected ones, or every row shown.
constexpr int kGoodsSetQuantity = 32785;
constexpr int kGoodsSetAll = 32786;
constexpr int kSoulSetCount = 32787;
constexpr int kSoulSetAll = 32788;
constexpr int kSkillRaiseAll = 32789;  // basic page: every selected learned skill

// Context-menu positions in menu 132.
constexpr int kPopupAttributes = 1;
constexpr int kPopupItems = 2;
constexpr int kPopupSkills = 3;
constexpr int kPopupList = 4;
constexpr int kPopupGoods = 5;

// Controls.
constexpr int kNoControlId = -1;  // static texts that nothing addresses
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kTabControl = 1001;
constexpr int kNumberEdit = 1006;
constexpr int kEntryCombo = 1008;
constexpr int kCategoryCombo = 1009;
constexpr int kPickerFilter = 1010;  // the picker's filter box above its entry list
constexpr int kDifficultyCombo = 1011;
constexpr int kBasicApply = 1007;      // the basic page's "确定": page into header block
constexpr int kBasicReload = 1008;     // the basic page's "取消": header block into page
constexpr int kItemKindCombo = 1008;   // item dialog; same number as the picker's entry list
constexpr int kSoulCombo = 1009;       // item dialog; same number as the picker's category list
constexpr int kValueList = 1102;       // basic page
constexpr int kEquipSkillList = 1104;  // basic page
constexpr int kAttributeList = 1102;   // item dialog
constexpr int kItemList =
    1102;  // also the basic page's value list, the item dialog's attribute list
constexpr int kSkillList = 1103;
constexpr int kConsumableList = 1104;  // also the basic page's equip-skill list
constexpr int kSoulList = 1105;
constexpr int kCellEditor = 1111;
constexpr int kReviewSummary = 1201;  // review dialog: what is compared, or why not
constexpr int kReviewList = 1202;     // review dialog: one line per change
constexpr int kReviewSave = 1203;     // review dialog: save the changes
constexpr int kNumberPrompt = 1204;   // number dialog: what the number is for

// Status bar panes.
constexpr int kPaneCaps = 59137;
constexpr int kPaneNum = 59138;
constexpr int kPaneScroll = 59139;

// Strings.
constexpr int kStrOleFailed = 100;
constexpr int kStrTemplate = 128;
constexpr int kStrAppTitle = 57344;
constexpr int kStrIdle = 57345;
constexpr int kStrHalvet = 57347;
constexpr int kStrOstrel = 57348;

// Notifications.
constexpr int kNotifyCellChanged = 1026;

// Timers.
constexpr int kSelectionTimer = 100;
constexpr int kSelectionTimerMs = 100;

}  // namespace ids
