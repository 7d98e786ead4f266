// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/param_fields.h"

#include "edit/basic_page_logic.h"
#include "tools/cli/cli_texts.h"

namespace param_fields {

// Each value name must have exactly one value row and each difficulty text one box entry; a
// mismatch fails to compile.
static_assert(cli_texts::kValueNames.size() == basic_page::kValueRowCount);
static_assert(cli_texts::kDifficultyValues.size() == basic_page::kDifficultyEntries);

// Names are matched exactly. A value name gives its index, which is also the page's value-row
// index.
int findField(std::string_view name) {
    for (std::size_t row = 0; row < cli_texts::kValueNames.size(); ++row) {
        if (name == cli_texts::kValueNames[row]) return static_cast<int>(row);
    }
    if (name == cli_texts::kDifficultyName) return kDifficultyField;
    return kUnknown;
}

// On 0, index is left unchanged.
int parseDifficulty(std::string_view text, int& index) {
    for (std::size_t i = 0; i < cli_texts::kDifficultyValues.size(); ++i) {
        if (text == cli_texts::kDifficultyValues[i]) {
            index = static_cast<int>(i);
            return 1;
        }
    }
    return 0;
}

std::string difficultyName(int index) {
    // An index outside the box gives an empty text rather than reading past the table.
    if (index < 0 || index >= basic_page::kDifficultyEntries) return {};
    return cli_texts::kDifficultyValues[static_cast<std::size_t>(index)];
}

std::string difficultyList() {
    std::string list;
    for (std::size_t i = 0; i < cli_texts::kDifficultyValues.size(); ++i) {
        if (i > 0) list += '|';
        list += cli_texts::kDifficultyValues[i];
    }
    return list;
}

// Every value name is followed by ", ", and the line ends with the difficulty name and its values
// in parentheses.
std::string fieldList() {
    std::string list;
    for (const char* name : cli_texts::kValueNames) {
        list += name;
        list += ", ";
    }
    return list + cli_texts::kDifficultyName + " (" + difficultyList() + ')';
}

}  // namespace param_fields
