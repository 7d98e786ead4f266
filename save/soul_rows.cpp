// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/soul_rows.h"

#include <algorithm>
#include <functional>

#include "save/save_file.h"
#include "save/save_layout.h"

int removeSoulRows(SaveFile& save, std::vector<int> rows) {
    // Sorting first puts equal rows side by side, which std::unique needs so that it removes every
    // duplicate.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    int removed = 0;
    // Out-of-range rows make removeRecord answer 0, so they add nothing to the total.
    for (int row : rows) removed += save.removeRecord(layout::kSoulTable, row);
    return removed;
}
