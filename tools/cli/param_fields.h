// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The basic parameters `set` can change, named in English. Each value name stands
// for one row of the basic-parameters page's value list, so the header words are
// the page's own (BasicPageLogic::valueRows); difficulty is the page's box.
namespace param_fields {

inline constexpr int kUnknown = -1;
inline constexpr int kDifficultyField = -2;

// The value-list row of a name, kDifficultyField, or kUnknown.
int findField(std::string_view name);

// The difficulty box index (0..3) of a name of cli_texts::kDifficultyValues.
// 1 parsed, 0 not a difficulty.
int parseDifficulty(std::string_view text, int& index);

// The English name of a box index, or an empty text outside 0..3.
std::string difficultyName(int index);

// The difficulty names as "easy|standard|hard|hardest".
std::string difficultyList();

// One line naming every field and the difficulty values, for --help.
std::string fieldList();

}  // namespace param_fields
