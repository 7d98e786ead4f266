// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Texts of 文件 → 恢复原始存档… and of the editor's refusals that go with the batch
// edits, shown through scriptText.
namespace restore_texts {

inline constexpr const char* kCaption = "恢复原始存档";
// %1 the backup's name, %2 how many changes the review of the result would list.
inline constexpr const char* kQuestion =
    "用备份 %1 的内容替换当前存档？\n"
    "这会撤去当前存档与原始存档之间的 %2 处不同（查看修改会列出它们）。"
    "恢复后可以撤消；保存时才写入磁盘，备份保持不变。";
inline constexpr const char* kSame = "当前存档与备份 %1 相同，没有要恢复的内容。";
inline constexpr const char* kNoBackup = "没有找到备份 %1。";
inline constexpr const char* kUnreadable = "无法恢复：备份 %1 不是可以读取的存档。";
inline constexpr const char* kDamaged = "无法恢复：备份 %1 已损坏（表或存档尾超出文件末尾）。";
inline constexpr const char* kOtherVariantOf =
    "无法恢复：备份 %1 是另一种存档，不能替换当前的存档。";

// Refusals of the editor (EditResult::reason).
inline constexpr const char* kNotASave = "来源不是已载入的存档。";
inline constexpr const char* kOtherVariant = "来源是另一种存档。";
inline constexpr const char* kTooLarge = "来源的表放不进存档。";

}  // namespace restore_texts
