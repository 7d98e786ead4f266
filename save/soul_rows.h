// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

class SaveFile;

// Removes the soul records (table 4) at the given rows, in any order, highest
// first so that every lower row still names the record it named. A row given
// twice is removed once; rows outside the table are skipped. Answers how many
// records went.
int removeSoulRows(SaveFile& save, std::vector<int> rows);
