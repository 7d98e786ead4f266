// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/numbered_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <initializer_list>
#include <string>

namespace {

struct NumberedCase {
    const char* name;
    const char* pattern;
    std::initializer_list<int> numbers;
    std::string expected;
};

// The fallback names of the catalogue and the item list's column titles share this
// filler; the rows are the patterns they use and the ways a converted pattern can
// differ from the numbers given.
TEST(NumberedText, FillsEachPlaceholderWithTheNextNumber) {
    const NumberedCase cases[] = {
        {"no placeholder", "空属性槽", {}, "空属性槽"},
        {"column title", "属性%d", {16}, "属性16"},
        {"two in order", "未知%d,%d", {3, -12}, "未知3,-12"},
        {"placeholder without number stays", "未知%d,%d", {3}, "未知3,%d"},
        {"number without placeholder dropped", "未知%d", {1, 2}, "未知1"},
        {"lone percent at the end", "100%", {5}, "100%"},
        {"percent before placeholder", "%%d", {5}, "%5"},
        {"other specifiers untouched", "%s%d", {4}, "%s4"},
        {"smallest int", "%d", {INT_MIN}, "-2147483648"},
        {"placeholder first and last", "%d-%d", {0, INT_MAX}, "0-2147483647"},
    };
    for (const NumberedCase& c : cases) {
        EXPECT_EQ(numberedText(c.pattern, c.numbers), c.expected) << c.name;
    }
}

}  // namespace
