// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/item_lists.h"

#include <algorithm>
#include <stdexcept>

#include "save/save_file.h"

namespace {

// Throws std::out_of_range for a negative i or one at or past size, so ListAt, kindAt and rowAt
// fail before they index their vectors.
void checkIndex(int i, std::size_t size) {
    if (i < 0 || static_cast<std::size_t>(i) >= size) throw std::out_of_range("list index");
}

}  // namespace

const ItemCount& SItemList::ListAt(int i) const {
    checkIndex(i, kinds_.size());
    return (*counts_)[static_cast<std::size_t>(kinds_[static_cast<std::size_t>(i)])];
}

int SItemList::kindAt(int i) const {
    checkIndex(i, kinds_.size());
    return kinds_[static_cast<std::size_t>(i)];
}

CItem EquipItem::get() const { return save_->itemAt(row_); }

void EquipItem::set(const CItem& item) const { save_->setItemAt(row_, item); }

int SEquipItemList::rowAt(int i) const {
    checkIndex(i, rows_.size());
    return rows_[static_cast<std::size_t>(i)];
}

EquipItem SEquipItemList::ListAt(int i) const { return EquipItem(*save_, rowAt(i)); }

void SEquipItemList::rowsDropped(std::span<const int> dropped) {
    if (dropped.empty()) return;
    // The list is in table order.
    const auto first = std::lower_bound(rows_.begin(), rows_.end(), dropped.front());
    // below counts the dropped rows smaller than the row at hand, and kept compacts the survivors
    // in place. For example, rows {2,5,7,9} with dropped {5,8}: 2 lies before first and stays, 5
    // is skipped, 7 becomes 6 and 9 becomes 7, giving {2,6,7}.
    std::size_t below = 0;  // dropped rows below the row at hand
    auto kept = first;
    for (auto at = first; at != rows_.end(); ++at) {
        const int row = *at;
        while (below < dropped.size() && dropped[below] < row) ++below;
        if (below < dropped.size() && dropped[below] == row) continue;
        *kept++ = row - static_cast<int>(below);
    }
    // Cuts off the tail that the compaction left behind.
    rows_.erase(kept, rows_.end());
}
