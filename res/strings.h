// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

#include "res/ids.h"

// The string table and every other built-in text of the windows, simplified
// Chinese in UTF-8. Texts that the program converts for the traditional script go
// through scriptText where they are shown; the others are used as they stand.
namespace strings {

// ---- Texts of the string table ----------------------------------------------

inline constexpr const char* kOleFailed = "OLE 初始化失败。请确保 OLE 库是正确的版本。";
// Fields of the document template string, in order: window title, document name,
// new-file name, filter name, filter extension, file-type id, file-type name.
inline constexpr const char* kTemplateString =
    "Corvane\n\nHLVT_Edit\n\n\nHLVTEdit.Document\nHLVT_Edit.Document";
inline constexpr const char* kAppTitle = "Corvane";  // caption of every message box
inline constexpr const char* kIdleStatus = "就绪";
inline constexpr const char* kHalvet = "Halvet";
inline constexpr const char* kOstrel = "Ostrel";

// ---- String table ----------------------------------------------------------
// The texts above that the program looks up by id.

struct StringEntry {
    int id;
    const char* text;
};

inline constexpr std::array<StringEntry, 6> kStringTable{{
    {ids::kStrOleFailed, kOleFailed},
    {ids::kStrTemplate, kTemplateString},
    {ids::kStrAppTitle, kAppTitle},
    {ids::kStrIdle, kIdleStatus},
    {ids::kStrHalvet, kHalvet},
    {ids::kStrOstrel, kOstrel},
}};

// The table's text for id, or an empty text for an id it does not hold.
constexpr std::string_view stringById(int id) {
    for (const StringEntry& entry : kStringTable) {
        if (entry.id == id) return entry.text;
    }
    return {};
}

// ---- Application and main frame --------------------------------------------

inline constexpr const char* kUntitled = "无标题";
inline constexpr const char* kCapsPane = "CAP";
inline constexpr const char* kNumPane = "NUM";
inline constexpr const char* kScrollPane = "SCRL";
// The filters the open and save dialogs offer, saves first.
inline constexpr const char* kSaveFilesFilter = "存档 (*.sav)";
inline constexpr const char* kAllFilesFilter = "所有文件 (*)";
// Qt's own texts (file dialogs, standard buttons), by script: the catalogue prefix of
// the translations folder, then the locale of each script.
inline constexpr const char* kQtTranslationPrefix = "qt";
inline constexpr std::array<const char*, 2> kQtTranslationLocales{"zh_CN", "zh_TW"};
inline constexpr const char* kOpenDialogCaption = "打开";
inline constexpr const char* kSaveDialogCaption = "另存为";
// Recent-file entries in the file menu: the number, then the path.
inline constexpr const char* kRecentFileEntryFormat = "&%1 %2";

// ---- Document ---------------------------------------------------------------

inline constexpr const char* kOpenFailed = "文件类型错误";  // shown right after the path
// Shown while a large save is read or written; %1 is the file's name.
inline constexpr const char* kOpeningFile = "正在打开 %1…";
inline constexpr const char* kSavingFile = "正在保存 %1…";
inline constexpr const char* kSaved = "保存成功";
inline constexpr const char* kSaveFailed = "保存失败";
// Asked before a save would overwrite a file changed on disk since it was opened
// or last saved; shown right after the path.
inline constexpr const char* kChangedOnDisk = "\n已被其他程序修改。仍要覆盖吗？";
// Asked before edits not yet written would be dropped (open, New, close); %1 is the
// document's title.
inline constexpr const char* kSaveChanges = "是否保存对 %1 的修改？";
// Asked by Save when values typed on the basic page have not been stored with "确定".
inline constexpr const char* kStoreBasicPage =
    "基本参数页上有尚未按“确定”存入的数值。先把它们存入存档吗？";
// Asked by 重新载入 when the save holds edits not yet written; %1 is the title.
inline constexpr const char* kReloadDiscards =
    "%1 有尚未保存的修改。放弃这些修改，从磁盘重新载入吗？";
// Asked when a save type is chosen while a save is loaded: %1 the type, %2 the title.
inline constexpr const char* kReadAgainAs = "用存档类型“%1”重新读取 %2 吗？";
// Said when a save opened with a chosen type has a probe that tells another: %1 the
// path, %2 the chosen type, %3 the probe value, %4 the type it tells.
inline constexpr const char* kForcedTypeDisagrees =
    "%1 已按所选存档类型 %2 读入，但它的类型探测值 %3 表明它是%4。\n显示的数值可能不对；"
    "选择“存档类型 → 自动获取”后重新载入可按探测结果读取。";
inline constexpr const char* kProbeTellsVariant = " %1 存档";
inline constexpr const char* kProbeTellsNothing = "未知类型的存档";
// The status pane of the loaded save's type: the type, marked when it was chosen in the
// menu, and what the probe says when it disagrees.
inline constexpr const char* kTypePaneChosen = "%1（指定）";
inline constexpr const char* kTypePaneDisagrees = "%1（指定，探测为 %2）";
inline constexpr const char* kTypePaneUnknown = "未知";
// Asked by Save when the file cannot be written: %1 the path, %2 why.
inline constexpr const char* kCannotWriteOffer = "无法写入 %1：%2。\n另存为其他文件吗？";
// Status line after a failed save: the reason follows.
inline constexpr const char* kSaveFailedReason = "保存失败：";
inline constexpr const char* kNoBackupReason = "无法保留原文件备份 ";
inline constexpr const char* kTargetNotRegular = "目标不是普通文件";
inline constexpr const char* kDanglingLink = "符号链接指向不存在的文件";
inline constexpr const char* kSharedLink = "共享文件夹中属于他人的符号链接，未跟随";
// A write whose file, read back, is not what was written.
inline constexpr const char* kVerifyDiffers =
    "写入后读回的文件与应写入的内容不符，磁盘上的存档可能已损坏";
inline constexpr const char* kVerifyUnread = "写入后无法读回文件核对，磁盘上的存档可能已损坏";
inline constexpr const char* kBackupKept = "原文件的备份保持不变：";
// Shown while another program holds the lock of the save being written, right after
// the path; the box closes by itself and the save goes on once the lock is free.
inline constexpr const char* kLockHeld =
    "\n另一个程序正在写入此存档。它写完后即继续保存；按“取消”则不保存，修改仍保留。";
// Why a save was not written: the file changed between the check and the write.
inline constexpr const char* kReasonChanged = "读入后文件已被其他程序修改，未写入";
// Detail of "保存成功" for a save with other hard links; %1 is how many.
inline constexpr const char* kSavedOtherNames =
    "该文件另有 %1 个硬链接名称，新内容只在此名称下，其他名称仍保留旧内容。";
// Detail of "保存成功" when NAME.bak was taken by something holding no copy; %1 the
// name, %2 what it is.
inline constexpr const char* kNoBackupKept = "未保留备份：%1 %2，不是存档的副本，未改动它。";
inline constexpr const char* kBackupIsFolder = "是一个文件夹";
inline constexpr const char* kBackupNotRegular = "是 FIFO、套接字或设备";
inline constexpr const char* kBackupDangling = "是指向不存在文件的符号链接";
inline constexpr const char* kBackupNotASave = "太小，装不下存档（空文件？）";
inline constexpr const char* kFolderNotSynced = "已保存，但无法同步文件夹；断电后可能恢复为旧文件";
// Reasons under the fixed text of a refused open or a failed save.
inline constexpr const char* kReasonNoSuchFile = "文件不存在";
inline constexpr const char* kReasonPermission = "没有权限";
inline constexpr const char* kReasonDiskFull = "磁盘已满";
inline constexpr const char* kReasonReadOnly = "文件系统只读";
inline constexpr const char* kReasonFolder = "这是一个文件夹";
inline constexpr const char* kReasonEmpty = "文件是空的";
inline constexpr const char* kReasonTooLarge = "文件过大（上限 %1 MiB）";
// Why a file that was read is no save: too short, a probe no variant has, or a
// header or a table that does not fit the file. %1 and %2 are numbers.
inline constexpr const char* kReasonTooShort = "文件只有 %1 字节，存档至少有 %2 字节";
inline constexpr const char* kReasonProbe = "类型探测值大于 %1，不是已知类型的存档";
inline constexpr const char* kReasonHeaderPastEnd = "文件（%1 字节）比其类型的文件头还短";
inline constexpr const char* kReasonNegativeTail = "文件头的尾部字数 %1 为负数";
inline constexpr const char* kReasonTailPastEnd = "文件头的 %1 个尾部字超出了文件末尾";
inline constexpr const char* kReasonNegativeCount = "表 %1 的记录数 %2 为负数";
inline constexpr const char* kReasonTablePastEnd = "表 %1（%2 条记录）超出了文件末尾";
inline constexpr const char* kReasonDamaged = "文件头或记录表与文件大小不符";
// Status line after an open when a data list was refused or cut: the list's path follows.
inline constexpr const char* kListCut = "数据列表超出行数上限，只读入前 %1 行：";
inline constexpr const char* kListNotRegular = "数据列表不是普通文件，未读入：";
inline constexpr const char* kListMissing = "数据列表缺失或无法读取：";
// Said once when data lists could not be read; the folder and the lists follow.
inline constexpr const char* kListsMissingBox =
    "找不到或无法读取下列数据列表。物品、武魂和技能的名称将显示为“未知”，消耗品页为空。";
inline constexpr const char* kListsSearchedIn = "查找的文件夹：";
inline constexpr const char* kListTooLarge = "数据列表过大，未读入：";

// ---- About box ---------------------------------------------------------------

inline constexpr const char* kAboutCaption = "关于 CRVN_Edit";
inline constexpr const char* kAboutVersion = "CRVN_Edit, Version 1.0";
// The licence, as the package and every source file state it.
inline constexpr const char* kAboutSecondLine = "GPL-3.0-or-later 自由软件";

// ---- Buttons shared by the dialogs -------------------------------------------

// Message boxes answer to Enter and Escape; questions and our dialogs' buttons also
// to Alt with the letter in brackets, as the toolkit's own dialogs do.
inline constexpr const char* kOk = "确定";
inline constexpr const char* kCancel = "取消";
inline constexpr const char* kYes = "是(&Y)";
inline constexpr const char* kNo = "否(&N)";
inline constexpr const char* kOkButton = "确定(&O)";
inline constexpr const char* kCancelButton = "取消(&C)";

// ---- Main view: tabs, list columns, cell texts ------------------------------
// Tab texts, column titles and the attribute column format pass through scriptText.

inline constexpr const char* kTabBasic = "基本参数";
inline constexpr const char* kTabItems = "物品";
inline constexpr const char* kTabConsumables = "消耗品";
inline constexpr const char* kTabSouls = "武魂";

inline constexpr const char* kColumnNumber = "编号";
inline constexpr const char* kColumnName = "名称";
inline constexpr const char* kColumnAttributeCount = "属性数量";
inline constexpr const char* kColumnSoul = "武魂";
inline constexpr const char* kColumnAttributeFormat = "属性%d";  // numbered 1 to 16
inline constexpr const char* kColumnQuantity = "数量";

// Asked before a typed quantity adds many records (through scriptText); %1 is their number.
inline constexpr const char* kConfirmGrowth =
    "这个数量将向存档增加 %1 条记录，存档会随之变大。确定吗？";
inline constexpr const char* kNoSoul = "无";  // through scriptText
// Asked before a quantity for many kinds adds many records; %1 their number, %2 the kinds.
inline constexpr const char* kConfirmGrowthMany =
    "为这 %2 种消耗品设置的数量将向存档共增加 %1 条记录，存档会随之变大。确定吗？";
// Asked before the item list's delete (through scriptText); %1 is how many items go.
inline constexpr const char* kConfirmDeleteItems =
    "将从存档中删除选中的 %1 件物品（连同它们的物品引用和背包格）。确定吗？";

// ---- Context menu popups (menu 132) ------------------------------------------

inline constexpr const char* kMenuItem = "物品";
inline constexpr const char* kMenuAttributes = "物品属性";
inline constexpr const char* kMenuItems = "物品";
inline constexpr const char* kMenuSkills = "技能";
inline constexpr const char* kMenuList = "列表";
inline constexpr const char* kMenuAdd = "增加";
inline constexpr const char* kMenuDelete = "删除";
inline constexpr const char* kMenuModify = "修改";
inline constexpr const char* kMenuCopyAttributes = "属性复制";
inline constexpr const char* kMenuPasteAttributes = "属性粘帖";
inline constexpr const char* kMenuSelectAll = "全选";
inline constexpr const char* kMenuInvertSelection = "反选";
inline constexpr const char* kMenuGoods = "消耗品";
inline constexpr const char* kMenuSetQuantity = "修改数量...";
inline constexpr const char* kMenuSetAll = "全部设为...";
inline constexpr const char* kMenuRaiseAll = "全部升到...";

// ---- One number for many rows (the number dialog, through scriptText) ----------

inline constexpr const char* kNumberCaption = "输入数值";
// %1 how many rows take the number.
inline constexpr const char* kAskQuantity = "选中的 %1 种消耗品的数量：";
inline constexpr const char* kAskAllQuantity = "列表中显示的全部 %1 种消耗品的数量：";
inline constexpr const char* kAskSoulCount = "选中的 %1 个武魂的数量：";
inline constexpr const char* kAskAllSoulCount = "列表中显示的全部 %1 个武魂的数量：";
inline constexpr const char* kAskSkillLevel = "选中的 %1 个技能升到的等级（已更高的不变）：";
inline constexpr const char* kNoSkillSelected = "请先在技能列表中选中要升级的技能。";

// ---- Picker dialog -------------------------------------------------------------
// Its category tables live in res/picker_item_texts.h.

inline constexpr const char* kPickerAll = "全部";           // through scriptText
inline constexpr const char* kPickerNoChoice = "选择错误";  // through scriptText
// The filter box above the entry list: its grey hint and its name for screen readers
// (through scriptText).
inline constexpr const char* kPickerFilterHint = "输入名称筛选";
// The entry list when nothing is left in it.
inline constexpr const char* kPickerNoMatch = "无匹配项";
inline constexpr const char* kPickerFilterName = "筛选";

// ---- Find bar of the item, consumable and soul lists ---------------------------
// Through scriptText, once, when the view builds its pages.

inline constexpr const char* kFindHint = "查找名称（F3 下一个，Shift+F3 上一个）";
inline constexpr const char* kFindBarName = "查找栏";
inline constexpr const char* kFindBoxName = "查找名称";
inline constexpr const char* kFindStatusName = "查找结果";
inline constexpr const char* kFindNotFound = "未找到";

// ---- Item dialog ---------------------------------------------------------------
// Its attribute-list titles and widths live in res/picker_item_texts.h.

inline constexpr const char* kItemLabel = "物品";
inline constexpr const char* kSoulLabel = "武魂";

// ---- Basic-parameters page -------------------------------------------------------
// Column titles and difficulty names pass through scriptText once, when the page is
// made; the value-list labels at every load.

inline constexpr const char* kBasicColumnAttribute = "属性";
inline constexpr const char* kBasicColumnValue = "数值";
inline constexpr const char* kBasicColumnSkill = "技能";
inline constexpr const char* kBasicColumnLevel = "等级";
inline constexpr const char* kBasicColumnUses = "使用次数";
inline constexpr const char* kBasicColumnExperience = "经验";
inline constexpr const char* kDifficultyLabel = "难度";
// What a screen reader calls the page's three lists.
inline constexpr const char* kValueListName = "属性数值";
inline constexpr const char* kSkillListName = "技能";
inline constexpr const char* kEquipSkillListName = "装备技能";

// In box order; the stored difficulty is the index minus one.
inline constexpr std::array<const char*, 4> kDifficultyNames{"简单", "标准", "困难", "极难"};

// Labels of rows 1 to 12 of the value list, in row order.
inline constexpr std::array<const char*, 12> kPartyValueLabels{
    "等级", "经验", "技能点", "属性点", "金钱", "生命值", "内力值", "力", "内", "体", "速", "防",
};

// Labels of rows 13 to 17, by the current variant.
inline constexpr std::array<const char*, 5> kHalvetCompanions{"Avrelle", "Brusca", "Corlith",
                                                              "Dunmaire", "Eskarel"};
inline constexpr std::array<const char*, 5> kOstrelCompanions{"Fenwyre", "Galdren", "Hesquin",
                                                              "Ilvara", "Jarvoss"};

}  // namespace strings
