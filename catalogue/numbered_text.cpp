// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/numbered_text.h"

std::string numberedText(std::string_view pattern, std::initializer_list<int> numbers) {
    std::string text;
    auto next = numbers.begin();
    for (std::size_t pos = 0; pos < pattern.size(); ++pos) {
        // A '%' without a following 'd', a trailing '%', and any "%d" after the numbers run out
        // are copied as they are: "%d of %d" with {3} gives "3 of %d".
        if (pattern[pos] == '%' && pos + 1 < pattern.size() && pattern[pos + 1] == 'd' &&
            next != numbers.end()) {
            text += std::to_string(*next++);
            ++pos;
        } else {
            text.push_back(pattern[pos]);
        }
    }
    return text;
}
