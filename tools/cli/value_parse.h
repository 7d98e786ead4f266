// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Parsing of the tool's arguments. Every function answers an int and never
// throws, so a bad argument is an ordinary result: 1 parsed, 0 malformed, -1 the
// text is well formed but its number lies outside what the field can take.
namespace cli_parse {

inline constexpr int kParsed = 1;
inline constexpr int kMalformed = 0;
inline constexpr int kOutOfRange = -1;

// The whole text as a signed decimal: an optional sign and at least one digit,
// nothing else (no spaces, no base prefix). -1 when it does not fit 32 bits.
int parseInt32(std::string_view text, std::int32_t& value);

// NAME=VALUE at the first '='; the name must not be empty, the value may be.
int parseAssignment(std::string_view text, std::string& name, std::string& value);

// A row of a table holding rowCount records: a number 0..rowCount-1. -1 for a
// number outside the table.
int parseRow(std::string_view text, int rowCount, int& row);

// TYPE:ID:VALUE of an item attribute, three 32-bit numbers.
struct AttributeArg {
    std::int32_t type = 0;
    std::int32_t id = 0;
    std::int32_t value = 0;
    bool operator==(const AttributeArg&) const = default;
};
int parseAttribute(std::string_view text, AttributeArg& attribute);

}  // namespace cli_parse
