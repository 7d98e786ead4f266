// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Which row of a list the find bar goes to. Holds no widget; the bar asks the list for
// the names and moves its selection to the answer.
namespace find_rows {

enum class Direction { Next, Previous };

using NameFn = std::function<std::string(int row)>;

// The first row after start (before it, for Previous) whose name holds text, ASCII
// letters in either case. The search wraps round and comes to start itself last, so a
// lone match is found again. A start outside the rows (none current, or rows gone since)
// begins at the first row, or at the last for Previous. -1 when no row matches, the text
// is empty or there are no rows.
int findRow(int rowCount, int start, Direction direction, std::string_view text,
            const NameFn& nameOf);

// The rows, in order, whose name holds text as findRow matches it: the rows a list
// shows under its find bar. Every row when text is empty.
std::vector<int> matchingRows(int rowCount, std::string_view text, const NameFn& nameOf);

}  // namespace find_rows
