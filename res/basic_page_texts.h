// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Messages of the basic-parameters page, simplified Chinese in UTF-8; shown through
// scriptText. Its labels and column titles live in res/strings.h and res/view_layout.h.
namespace basic_page_texts {

// "增加" on a skill table that already holds as many skills as the save can keep.
inline constexpr const char* kSkillTableFull = "技能已满，不能再增加";

// "确定" with more equipment skills above level 0 than the table holds: the first
// ones in list order are kept.
inline constexpr const char* kEquipSkillTableFull = "装备技能最多 99 个，其余未保存";

}  // namespace basic_page_texts
