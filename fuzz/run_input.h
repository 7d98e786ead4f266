// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The input of the tool's run target: a control byte, the length of the
// argument text, the argument text (arguments split at line feeds), then the
// bytes of the save the command opens.
//   control % 8 picks the command (kCommands; 7 is set again), bit 3 adds
//   --no-backup, bit 4 writes to a second file with -o.
namespace run_input {

inline constexpr std::array<const char*, 7> kCommands{"info",  "dump",     "check", "set",
                                                      "count", "add-item", "souls"};
inline constexpr std::uint8_t kNoBackup = 0x08;
inline constexpr std::uint8_t kToOutput = 0x10;
inline constexpr std::size_t kHeaderBytes = 2;

inline const char* commandOf(std::uint8_t control) {
    const std::size_t pick = control % 8u;
    return kCommands[pick < kCommands.size() ? pick : 3];
}

}  // namespace run_input
