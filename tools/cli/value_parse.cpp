// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/value_parse.h"

#include <array>
#include <limits>

namespace cli_parse {

int parseInt32(std::string_view text, std::int32_t& value) {
    bool negative = false;
    // One sign at most; a second sign is then read as a non-digit and makes the text malformed.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // An empty text or a bare sign has no digits.
    if (text.empty()) return kMalformed;
    // Accumulated as a magnitude in 64 bits and stopped early, so any length of
    // digits ends in a clear answer instead of an overflow.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    bool tooLarge = false;
    for (char c : text) {
        if (c < '0' || c > '9') return kMalformed;
        // Accumulation stops past the limit, but scanning goes on so a later non-digit still wins:
        // "99999999999x" is malformed, not out of range.
        if (!tooLarge) {
            magnitude = magnitude * 10 + (c - '0');
            tooLarge = magnitude > kLimit;
        }
    }
    if (tooLarge || (!negative && magnitude == kLimit)) return kOutOfRange;
    // The negation happens in 64 bits, where the magnitude is already known to fit the target.
    value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return kParsed;
}

int parseAssignment(std::string_view text, std::string& name, std::string& value) {
    const auto at = text.find('=');
    // An '=' in the first place would leave an empty name.
    if (at == std::string_view::npos || at == 0) return kMalformed;
    name.assign(text.substr(0, at));
    value.assign(text.substr(at + 1));
    return kParsed;
}

int parseRow(std::string_view text, int rowCount, int& row) {
    std::int32_t number = 0;
    const int parsed = parseInt32(text, number);
    if (parsed != kParsed) return parsed;
    // The range check runs only after a clean parse, so a malformed text stays malformed.
    if (number < 0 || number >= rowCount) return kOutOfRange;
    row = number;
    return kParsed;
}

int parseAttribute(std::string_view text, AttributeArg& attribute) {
    std::array<std::int32_t, 3> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto colon = text.find(':');
        const bool last = i + 1 == parts.size();
        // Exactly three parts: a colon after each but the last.
        if (last != (colon == std::string_view::npos)) return kMalformed;
        const int parsed = parseInt32(text.substr(0, colon), parts[i]);
        if (parsed != kParsed) return parsed;
        if (!last) text.remove_prefix(colon + 1);
    }
    attribute = {parts[0], parts[1], parts[2]};
    return kParsed;
}

}  // namespace cli_parse
