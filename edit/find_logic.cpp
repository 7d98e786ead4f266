// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/find_logic.h"

#include "edit/text_match.h"

namespace find_rows {

int findRow(int rowCount, int start, Direction direction, std::string_view text,
            const NameFn& nameOf) {
    if (rowCount <= 0 || text.empty()) return -1;
    const bool next = direction == Direction::Next;
    const bool inside = start >= 0 && start < rowCount;
    // The row starts one before the first to test: the last row for Next, so the first step wraps
    // to 0, and row 0 for Previous, so it wraps to the last.
    int row = inside ? start : (next ? rowCount - 1 : 0);
    // rowCount steps test every row once with start last: 3 rows, start 1, Next tests 2, 0, 1.
    for (int step = 0; step < rowCount; ++step) {
        if (next) {
            row = row == rowCount - 1 ? 0 : row + 1;
        } else {
            row = row == 0 ? rowCount - 1 : row - 1;
        }
        if (text_match::containsIgnoringCase(nameOf(row), text)) return row;
    }
    return -1;
}

std::vector<int> matchingRows(int rowCount, std::string_view text, const NameFn& nameOf) {
    std::vector<int> rows;
    for (int row = 0; row < rowCount; ++row) {
        // An empty text keeps every row here, whereas findRow answers -1 for it.
        if (text.empty() || text_match::containsIgnoringCase(nameOf(row), text))
            rows.push_back(row);
    }
    return rows;
}

}  // namespace find_rows
