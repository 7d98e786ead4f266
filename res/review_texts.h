// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Texts of the review of changes (文件 → 查看修改…), shown through scriptText.
namespace review_texts {

inline constexpr const char* kCaption = "查看修改";
inline constexpr const char* kButton = "查看修改(&D)...";  // beside the save questions
// %1 is the path of the disk file that the save in memory is compared with.
inline constexpr const char* kAgainst = "内存中的存档与磁盘上的文件 %1 相比：";
inline constexpr const char* kNothingChanged = "没有修改：内存中的存档与磁盘上的文件相同。";
// Each of these three texts replaces the comparison: no file on disk, a file that cannot be read,
// or a file of another variant; %1 is the file's path.
inline constexpr const char* kNoFile = "存档还没有对应的磁盘文件，无从比较。";
inline constexpr const char* kUnreadable = "无法读取磁盘上的文件 %1，无从比较。";
inline constexpr const char* kOtherVariant = "磁盘上的文件 %1 已不是同一种存档，无从比较。";
inline constexpr const char* kSave = "保存(&S)";
inline constexpr const char* kClose = "关闭";

// The parts of a line.
inline constexpr const char* kArrow = " → ";
// Full-width punctuation to go with the Chinese texts; only kArrow uses plain spaces.
inline constexpr const char* kColon = "：";
inline constexpr const char* kComma = "，";
inline constexpr const char* kOpen = "（";
inline constexpr const char* kCloseParen = "）";
inline constexpr const char* kAdded = "增加";
inline constexpr const char* kRemoved = "删除";
inline constexpr const char* kNone = "无";
inline constexpr const char* kUnknown = "?";

inline constexpr const char* kDifficulty = "难度";
inline constexpr const char* kSkill = "技能";
inline constexpr const char* kEquipSkill = "装备技能";
inline constexpr const char* kItem = "物品";
inline constexpr const char* kGoods = "消耗品";
// %1 is a row number in the soul table.
inline constexpr const char* kSoulRow = "武魂 第 %1 行";
// %1 is the table's number. kRecords follows a count of records, and kBytes a count of bytes; both
// start with a space so the number stands apart.
inline constexpr const char* kTable = "表%1";
inline constexpr const char* kRecords = " 条记录";
inline constexpr const char* kHeaderBlock = "存档头";
inline constexpr const char* kTrailingBlock = "存档尾";
inline constexpr const char* kBytes = " 字节";

// Field names beside their values.
inline constexpr const char* kLevel = "等级";
inline constexpr const char* kUses = "使用次数";
inline constexpr const char* kExp = "经验";
inline constexpr const char* kKind = "种类";
inline constexpr const char* kSlotCount = "属性数量";
inline constexpr const char* kSoulId = "武魂";
inline constexpr const char* kAttributes = "属性";
inline constexpr const char* kId = "编号";
inline constexpr const char* kName = "名称";
inline constexpr const char* kCount = "数量";

}  // namespace review_texts
