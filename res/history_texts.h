// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts of undo and redo: the menu entries, and the name of each kind of step
// they take back or make again ("撤消 修改数量").
namespace history_texts {

inline constexpr const char* kUndo = "撤消(&U)";
inline constexpr const char* kRedo = "重做(&R)";
inline constexpr const char* kUndoStep = "撤消(&U) %1";
inline constexpr const char* kRedoStep = "重做(&R) %1";

inline constexpr const char* kQuantity = "修改数量";
inline constexpr const char* kBasicPage = "修改基本参数";
inline constexpr const char* kHeaderWord = "修改参数";
inline constexpr const char* kAddItem = "增加物品";
inline constexpr const char* kModifyItem = "修改物品";
inline constexpr const char* kPasteAttributes = "属性粘帖";
inline constexpr const char* kAddSoul = "增加武魂";
inline constexpr const char* kModifySoul = "修改武魂";
inline constexpr const char* kSoulCount = "修改武魂数量";
inline constexpr const char* kRemoveSouls = "删除武魂";
inline constexpr const char* kRemoveItems = "删除物品";
inline constexpr const char* kRestoreOriginal = "恢复原始存档";

}  // namespace history_texts
