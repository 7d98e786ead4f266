// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Exit codes of crvn-cli, one per kind of outcome.
namespace cli_exit {

inline constexpr int kOk = 0;
inline constexpr int kProblems = 1;  // check found inconsistencies
inline constexpr int kDiffers = 1;   // diff found the saves differ
inline constexpr int kUsage = 2;     // an argument is wrong: name, number, id, row
inline constexpr int kFile = 3;      // the save cannot be read, is not a save, or cannot be written
inline constexpr int kNoRoom = 4;    // the change does not fit: no item id left, or a table full

}  // namespace cli_exit
