// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/list_numbers.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

// A number text that did not fit a double: true when it is too large, false when it
// is too close to zero. Decided by the decimal position of its first non-zero digit.
bool isTooLarge(std::string_view number) {
    std::size_t pos = 0;
    std::int64_t integerDigits = 0;
    std::int64_t firstNonZero = 0;  // power of ten of the leading digit
    bool found = false;
    for (; pos < number.size() && number[pos] >= '0' && number[pos] <= '9'; ++pos) {
        if (!found && number[pos] != '0') {
            found = true;
            firstNonZero = integerDigits;
        }
        ++integerDigits;
    }
    if (found) firstNonZero = integerDigits - 1 - firstNonZero;
    if (pos < number.size() && number[pos] == '.') {
        ++pos;
        for (std::int64_t place = -1;
             pos < number.size() && number[pos] >= '0' && number[pos] <= '9'; ++pos, --place) {
            if (!found && number[pos] != '0') {
                found = true;
                firstNonZero = place;
            }
        }
    }
    if (pos < number.size() && (number[pos] == 'e' || number[pos] == 'E')) {
        firstNonZero += parseListInt(number.substr(pos + 1));
    }
    return found && firstNonZero > 0;
}

// from_chars takes neither a plus sign nor an exponent-only start; a '+' is ours.
double parseDouble(std::string_view field) {
    bool negative = false;
    std::size_t pos = 0;
    if (pos < field.size() && (field[pos] == '+' || field[pos] == '-')) {
        negative = field[pos] == '-';
        ++pos;
    }
    // A second sign or a spelled-out infinity is not a number of the lists.
    if (pos == field.size() || !(field[pos] == '.' || (field[pos] >= '0' && field[pos] <= '9'))) {
        return 0.0;
    }
    double value = 0.0;
    const char* first = field.data() + pos;
    const char* last = field.data() + field.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (end == first) return 0.0;
    if (error == std::errc::result_out_of_range) {
        value = isTooLarge(std::string_view(first, static_cast<std::size_t>(end - first)))
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
    }
    return negative ? -value : value;
}

}  // namespace

std::int32_t parseListInt(std::string_view field) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < field.size() && (field[pos] == '+' || field[pos] == '-')) {
        negative = field[pos] == '-';
        ++pos;
    }
    std::int64_t magnitude = 0;
    for (; pos < field.size() && field[pos] >= '0' && field[pos] <= '9'; ++pos) {
        magnitude = magnitude * 10 + (field[pos] - '0');
        if (magnitude > kMax + 1) magnitude = kMax + 1;  // saturate, the clamp follows
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    return static_cast<std::int32_t>(value < kMin ? kMin : (value > kMax ? kMax : value));
}

std::int32_t parseListTruncated(std::string_view field) {
    const double value = std::trunc(parseDouble(field));
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(kMin)) return static_cast<std::int32_t>(kMin);
    if (value >= static_cast<double>(kMax)) return static_cast<std::int32_t>(kMax);
    return static_cast<std::int32_t>(value);
}

float parseListFloat(std::string_view field) {
    const double value = parseDouble(field);
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    if (std::isnan(value)) return 0.0f;
    if (value > kFloatMax) return std::numeric_limits<float>::max();
    if (value < -kFloatMax) return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}
