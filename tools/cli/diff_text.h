// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string_view>

#include "edit/save_dump.h"

// A diffSaves document as lines, one per change, in the document's order:
//   money: 5000 -> 500000
//   skill 81 Blade: added (level 2, uses 5)
//   item 5 Sword: kind 40 -> 41, soulId 101 -> -1
//   header +100 (2 bytes): 0000 -> 0107
void printDiffText(const DumpJson& diff, std::ostream& out);
// One entry of the list part of such a document, as its line.
void printDiffEntry(std::string_view part, const DumpJson& entry, std::ostream& out);
