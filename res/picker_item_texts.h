// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

// Category tables of the picker and the layout values of the item dialog's
// attribute list. Texts are simplified Chinese in UTF-8; the category texts pass
// through scriptText before they are shown.
namespace picker_item_texts {

struct CategoryText {
    const char* text;
    int code;
};

// Compared with the item skill's attribute type.
inline constexpr std::array<CategoryText, 6> kAttributeCategories{{
    {"基本数值", 0},
    {"衍生数值", 1},
    {"技能级数", 2},
    {"预定义状态", 3},
    {"基本比例", 4},
    {"衍生比例", 5},
}};

// Compared with the soul's category. Shoes (6) and accessories (7) are not
// offered as categories; their souls are listed under "全部".
inline constexpr std::array<CategoryText, 5> kSoulCategories{{
    {"刀", 0},
    {"剑", 1},
    {"掌", 3},
    {"头盔", 4},
    {"衣服", 5},
}};

// Compared with the skill's category.
inline constexpr std::array<CategoryText, 4> kSkillCategories{{
    {"攻击", 0},
    {"治疗", 1},
    {"辅助", 2},
    {"被动", 3},
}};

// Captions, through scriptText. The item dialog names the item it modifies (its id,
// then its name); the picker says what it is choosing.
inline constexpr const char* kItemCaption = "物品";
inline constexpr const char* kItemCaptionOf = "物品 - %1 %2";
inline constexpr const char* kPickerCaption = "选择";
struct PickerCaption {
    int mode;  // a catalogue kind
    const char* caption;
};
inline constexpr std::array<PickerCaption, 3> kPickerCaptions{{
    {2, "选择武魂"},
    {3, "选择技能"},
    {10, "选择物品属性"},
}};

// The item dialog's attribute list, its titles in the window's script.
inline constexpr const char* kAttributeColumnTitle = "属性";
inline constexpr const char* kValueColumnTitle = "数值";
inline constexpr int kAttributeColumnWidth = 115;
inline constexpr int kValueColumnWidth = 45;
inline constexpr int kAttributeRowHeight = 19;

}  // namespace picker_item_texts
