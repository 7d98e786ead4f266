// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

class CListCtrlEx;

// The list's selection as the commands take it: collected afresh at each call, in
// ascending order and at most the list's collecting capacity.
namespace selected_rows {

// The first selected row, or -1 when none is.
int first(CListCtrlEx& list);
// Every collected row.
std::vector<int> all(CListCtrlEx& list);

}  // namespace selected_rows
