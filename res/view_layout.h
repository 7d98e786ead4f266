// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include "res/ids.h"
#include "res/strings.h"

// Layout values of the main view and the basic-parameters page: list columns
// (title, width in pixels, alignment), row heights and the page inset in the tab
// control. Column titles pass through scriptText before use.
namespace view_layout {

enum class Align { Left, Centre };

struct Column {
    const char* title;
    int width;
    Align align;
};

// ---- Main view ----

inline constexpr int kListRowHeight = 21;  // all lists of the view and the basic page

// The page rectangle is the tab control's client rectangle moved in by these.
inline constexpr int kPageInsetLeft = 2;
inline constexpr int kPageInsetTop = 22;
inline constexpr int kPageInsetRight = 2;
inline constexpr int kPageInsetBottom = 2;

// The find bar under a list: its inner margin, the gap between box and status, the
// box's width.
inline constexpr int kFindBarMargin = 2;
inline constexpr int kFindBarSpacing = 6;
inline constexpr int kFindBoxWidth = 260;

// Item list 1102: four fixed columns, then one per attribute slot made from
// strings::kColumnAttributeFormat.
inline constexpr std::array<Column, 4> kItemListFixedColumns{{
    {strings::kColumnNumber, 45, Align::Left},
    {strings::kColumnName, 120, Align::Left},
    {strings::kColumnAttributeCount, 65, Align::Left},
    {strings::kColumnSoul, 100, Align::Left},
}};
inline constexpr int kItemListAttributeColumns = 16;  // slots 1 to 16 of the 20
inline constexpr int kItemListAttributeWidth = 100;

inline constexpr std::array<Column, 2> kConsumableListColumns{{
    {strings::kColumnName, 100, Align::Left},
    {strings::kColumnQuantity, 100, Align::Left},
}};

inline constexpr std::array<Column, 2> kSoulListColumns{{
    {strings::kColumnName, 100, Align::Left},
    {strings::kColumnQuantity, 100, Align::Left},
}};

// ---- Basic-parameters page ----

// How the page's controls follow a window larger than its first size: each edge moves
// by a share of the extra width and height, in parts of kPageStretchParts. At the
// first size and below it the controls stand where the template puts them; a page
// area smaller than the template scrolls.
inline constexpr int kPageStretchParts = 5;
struct PageStretch {
    int id;  // control id; the label without one follows kDifficultyLabelStretch
    int x, width, y, height;
};
inline constexpr std::array<PageStretch, 6> kPageStretch{{
    {ids::kValueList, 0, 1, 0, 5},       // value list: a fifth of the width, all the height
    {ids::kSkillList, 1, 2, 0, 5},       // skill list
    {ids::kEquipSkillList, 3, 2, 0, 5},  // equipment-skill list
    {ids::kBasicApply, 2, 0, 5, 0},  // 确定 and 取消 stay under the middle of the skill list
    {ids::kBasicReload, 2, 0, 5, 0},
    {ids::kDifficultyCombo, 0, 0, 5, 0},  // difficulty box
}};
inline constexpr PageStretch kDifficultyLabelStretch{ids::kNoControlId, 0, 0, 5, 0};

inline constexpr std::array<Column, 2> kValueListColumns{{
    {strings::kBasicColumnAttribute, 60, Align::Left},
    {strings::kBasicColumnValue, 80, Align::Left},
}};

inline constexpr std::array<Column, 3> kSkillListColumns{{
    {strings::kBasicColumnSkill, 100, Align::Left},
    {strings::kBasicColumnLevel, 45, Align::Centre},
    {strings::kBasicColumnUses, 65, Align::Centre},
}};

inline constexpr std::array<Column, 3> kEquipSkillListColumns{{
    {strings::kBasicColumnSkill, 100, Align::Left},
    {strings::kBasicColumnLevel, 45, Align::Centre},
    {strings::kBasicColumnExperience, 65, Align::Centre},
}};

}  // namespace view_layout
