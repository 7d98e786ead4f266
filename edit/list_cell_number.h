// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers in list cells: written in signed decimal, read back by the C library's base-10
// rules so that whatever a cell holds reads as some int32.
namespace cell_number {

// Skips leading white space, takes an optional sign and the digits up to the first
// non-digit; no digits reads as 0, values beyond int32 read as the nearest limit.
std::int32_t parse(std::string_view text);

// A count typed into a cell: one digit or more and nothing else (no sign, no
// space); nullopt for any other text. A run of digits beyond kDigitsLimit reads
// as kDigitsLimit, far above any count, so the model's bound applies.
inline constexpr std::int64_t kDigitsLimit = std::int64_t{1} << 40;
std::optional<std::int64_t> parseDigits(std::string_view text);

// Signed decimal without leading zeros or grouping ("-1", "0", "2500").
std::string format(std::int32_t value);

}  // namespace cell_number
