// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Why an edit of the save was refused, simplified Chinese in UTF-8; shown through
// scriptText. The edit is then not made at all. (No room for new items:
// item_edit_texts.)
namespace edit_refusal_texts {

// The row the edit names is not in its list (any more).
inline constexpr const char* kNoSuchRow = "列表中没有这一行，未作更改";

// A word the edit would write lies past the end of the save's header.
inline constexpr const char* kHeaderWordRefused = "存档头部没有这个位置，未作更改";

// The soul table would make the save larger than the editor reads.
inline constexpr const char* kSoulTableFull = "存档已到最大，不能再增加武魂，未作更改";

// Units of stackable goods go with their quantity, not as items.
inline constexpr const char* kGoodsUnit = "可叠加的物品请修改数量，未作更改";

}  // namespace edit_refusal_texts
