// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

// The English names of a save's parts as the command line and the exported
// documents (dump, diff) call them; the window shows its labels instead.
namespace field_names {

// The basic parameters by the value list's row order (12 party values, then the
// five companions).
inline constexpr std::array<const char*, 17> kValueNames{
    "level",      "experience", "skill_points", "attribute_points",
    "money",      "life",       "inner_force",  "strength",
    "inner",      "body",       "speed",        "defence",
    "companion1", "companion2", "companion3",   "companion4",
    "companion5",
};
inline constexpr const char* kDifficultyName = "difficulty";
// In the difficulty box's order.
inline constexpr std::array<const char*, 4> kDifficultyValues{"easy", "standard", "hard",
                                                              "hardest"};

inline constexpr std::array<const char*, 2> kVariantNames{"halvet", "ostrel"};
inline constexpr std::array<const char*, 2> kScriptNames{"simplified", "traditional"};

}  // namespace field_names
