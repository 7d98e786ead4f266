// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

// Numbers in data-list fields, read with base-10 rules: optional sign, the digits up
// to the first non-digit, 0 when there are none, clamped to 32 bits.
std::int32_t parseListInt(std::string_view field);

// A decimal number that may carry a fraction or an exponent, truncated toward zero
// and clamped to 32 bits; 0 when the field does not start with a number.
std::int32_t parseListTruncated(std::string_view field);

// A decimal number as float; 0 when the field does not start with a number, the
// largest float of the sign when it is too large.
float parseListFloat(std::string_view field);
