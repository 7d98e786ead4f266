// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/selected_rows.h"

#include "ui/list_ctrl_ex.h"

namespace selected_rows {

// CollectSelectedRows gathers the selection afresh and gives its count; SelectedRow counts from 1,
// so index 1 is the first row.
int first(CListCtrlEx& list) { return list.CollectSelectedRows() > 0 ? list.SelectedRow(1) : -1; }

std::vector<int> all(CListCtrlEx& list) {
    const int count = list.CollectSelectedRows();
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(count));
    // Indices run from 1 to count, since SelectedRow counts from 1.
    for (int i = 1; i <= count; ++i) rows.push_back(list.SelectedRow(i));
    return rows;
}

}  // namespace selected_rows
