// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/list_cell_number.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

#include "res/list_ctrl_values.h"

namespace cell_number {

namespace {

// The six characters that C's isspace treats as white space in the "C" locale. They are tested
// directly, so the result does not depend on the program's current locale.
bool isCSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::int32_t parse(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isCSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate the magnitude and stop growing once past the limit, so long digit runs
    // cannot overflow.
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMinMagnitude = kMax + 1;
    // A negative number may reach one more than kMax in magnitude. "-2147483648" keeps 2147483648,
    // and its negation fits int32 exactly, while "99999999999" stops at 2147483647.
    const std::int64_t limit = negative ? kMinMagnitude : kMax;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        // Clamping at every digit keeps magnitude*10 far inside int64, however many digits follow.
        if (magnitude > limit) magnitude = limit;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::optional<std::int64_t> parseDigits(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // The same clamp keeps value at or below kDigitsLimit, so value*10+9 cannot overflow
        // int64.
        value = std::min(kDigitsLimit, value * 10 + (c - '0'));
    }
    return value;
}

std::string format(std::int32_t value) {
    std::array<char, list_values::kNumberTextSize> buffer{};
    // to_chars writes no terminator; the text runs from the buffer's start to result.ptr.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace cell_number
