// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Messages of the item and quantity edits, simplified Chinese in UTF-8; shown
// through scriptText. Either edit is then not made at all.
namespace item_edit_texts {

// The largest item id of the save is the largest 32-bit number: no new id is left.
inline constexpr const char* kNoItemIdLeft = "没有可用的物品编号了，未作更改";

// The new records would make the save larger than the editor reads.
inline constexpr const char* kTableFull = "存档已到最大，不能再增加物品，未作更改";

}  // namespace item_edit_texts
