// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/item_index.h"

#include <algorithm>
#include <limits>

#include "save/binary_access.h"
#include "save/save_records.h"

namespace {

constexpr std::size_t kItemSize = sizeof(CItem);

int rowsIn(ItemIndex::Records records) { return static_cast<int>(records.size() / kItemSize); }

}  // namespace

// Every entry of the array is written before the first lookup: the whole of a
// large array costs its pages even for a save of a few hundred items, so it
// starts at about what the table needs and a grown one is kept for the next save.
void ItemIndex::clear(std::size_t rows) {
    const std::size_t first = std::clamp<std::size_t>(2 * rows, kFirstArraySize, kMapSize);
    if (rows_.size() < first) {
        rows_.assign(first, kNoRow);
    } else {
        std::fill(rows_.begin(), rows_.end(), kNoRow);
    }
    overflow_.clear();
    maxId_ = 0;
    duplicates_ = 0;
    marked_ = 0;
    firstMarked_ = std::numeric_limits<int>::max();
    current_ = true;
}

void ItemIndex::rebuild(Records records) {
    clear(static_cast<std::size_t>(rowsIn(records)));
    binary::forEachRecord(records, kItemSize, [this](int row, const unsigned char* record) {
        rowAppended(row, binary::loadWord(record + field::kItemId),
                    binary::loadWord(record + field::kItemKind));
    });
}

void ItemIndex::rebuild(std::span<const std::int32_t> ids, std::span<const std::int32_t> kinds) {
    const std::size_t rows = std::min(ids.size(), kinds.size());
    clear(rows);
    // What add() does for an id inside the array, where rows come in ascending
    // order so a later row always wins; any other id takes add() itself, which
    // may grow the array.
    int* map = rows_.data();
    std::size_t mapped = rows_.size();
    for (std::size_t row = 0; row < rows; ++row) {
        const std::int32_t id = ids[row];
        const int at = static_cast<int>(row);
        if (static_cast<std::uint32_t>(id) < mapped) {
            int& entry = map[static_cast<std::uint32_t>(id)];
            duplicates_ += entry != kNoRow ? 1 : 0;
            entry = at;
            maxId_ = std::max(maxId_, id);
        } else {
            add(id, at);
            map = rows_.data();
            mapped = rows_.size();
        }
        if (kinds[row] < 0) {
            ++marked_;
            firstMarked_ = std::min(firstMarked_, at);
        }
    }
}

int ItemIndex::entry(std::int32_t id) const {
    if (id >= 0 && static_cast<std::size_t>(id) < rows_.size())
        return rows_[static_cast<std::size_t>(id)];
    const auto found = overflow_.find(id);
    return found != overflow_.end() ? found->second : kNoRow;
}

void ItemIndex::setEntry(std::int32_t id, int row) {
    if (id >= 0 && static_cast<std::size_t>(id) >= rows_.size() && id < kArrayLimit) grow(id);
    if (id >= 0 && static_cast<std::size_t>(id) < rows_.size()) {
        rows_[static_cast<std::size_t>(id)] = row;
    } else {
        overflow_[id] = row;
    }
}

// Saves number their items densely from 1: the array grows to cover such ids (a
// save holds at most a few million records), and only far ids stay in the map.
void ItemIndex::grow(std::int32_t id) {
    std::size_t size = std::max<std::size_t>(rows_.size(), kFirstArraySize);
    while (size <= static_cast<std::size_t>(id)) size *= 2;
    size = std::min(size, static_cast<std::size_t>(kArrayLimit));
    rows_.resize(size, kNoRow);
    for (auto at = overflow_.lower_bound(0);
         at != overflow_.end() && static_cast<std::size_t>(at->first) < rows_.size();) {
        rows_[static_cast<std::size_t>(at->first)] = at->second;
        at = overflow_.erase(at);
    }
}

void ItemIndex::eraseEntry(std::int32_t id) {
    if (id >= 0 && static_cast<std::size_t>(id) < rows_.size()) {
        rows_[static_cast<std::size_t>(id)] = kNoRow;
    } else {
        overflow_.erase(id);
    }
}

void ItemIndex::add(std::int32_t id, int row) {
    const int held = entry(id);
    if (held != kNoRow) {
        ++duplicates_;
        if (held > row) return;  // the later row keeps the id
    }
    setEntry(id, row);
    maxId_ = std::max(maxId_, id);
}

void ItemIndex::remove(std::int32_t id, int row) {
    if (duplicates_ > 0) {
        // Which row holds the id now is known only to a walk.
        current_ = false;
        return;
    }
    if (entry(id) == row) eraseEntry(id);
    if (id == maxId_) lowerMaxFrom(id);
}

// The largest id once gone has left: the overflow's largest beyond the array, or
// the next mapped id below it.
void ItemIndex::lowerMaxFrom(std::int32_t gone) {
    const auto arrayEnd = static_cast<std::int32_t>(rows_.size());
    if (!overflow_.empty() && overflow_.rbegin()->first >= arrayEnd) {
        maxId_ = std::max(0, overflow_.rbegin()->first);
        return;
    }
    std::int32_t id = std::min(gone, arrayEnd - 1);
    while (id > 0 && rows_[static_cast<std::size_t>(id)] == kNoRow) --id;
    maxId_ = std::max(0, id);
}

int ItemIndex::rowOf(std::int32_t id, Records records) {
    ensure(records);
    return entry(id);
}

std::int32_t ItemIndex::maxId(Records records) {
    ensure(records);
    return maxId_;
}

int ItemIndex::markedCount(Records records) {
    ensure(records);
    return marked_;
}

int ItemIndex::firstMarkedRow(Records records) {
    ensure(records);
    return marked_ == 0 ? rowsIn(records) : std::min(firstMarked_, rowsIn(records));
}

void ItemIndex::rowChanged(int row, std::int32_t oldId, std::int32_t oldKind, std::int32_t newId,
                           std::int32_t newKind) {
    if (!current_) return;
    if (oldKind < 0 && newKind >= 0) --marked_;
    if (oldKind >= 0 && newKind < 0) {
        ++marked_;
        firstMarked_ = std::min(firstMarked_, row);
    }
    if (oldId == newId) return;
    remove(oldId, row);
    if (current_) add(newId, row);
}

void ItemIndex::rowAppended(int row, std::int32_t id, std::int32_t kind) {
    if (!current_) return;
    add(id, row);
    if (kind < 0) {
        ++marked_;
        firstMarked_ = std::min(firstMarked_, row);
    }
}

void ItemIndex::rowRemoved(int row, std::int32_t id, std::int32_t kind, Records records) {
    if (!current_) return;
    if (kind < 0) --marked_;
    remove(id, row);
    if (!current_) return;
    // Every later row moved up by one, and with it its id's entry.
    binary::forEachRecord(records.subspan(static_cast<std::size_t>(row) * kItemSize), kItemSize,
                          [this, row](int moved, const unsigned char* record) {
                              setEntry(binary::loadWord(record + field::kItemId), row + moved);
                          });
    if (firstMarked_ > row && firstMarked_ != std::numeric_limits<int>::max()) --firstMarked_;
}

void ItemIndex::markedRowsDropped(int firstRow, std::span<const std::int32_t> gone,
                                  Records records) {
    if (!current_) return;
    for (const std::int32_t id : gone) {
        remove(id, entry(id));
        if (!current_) return;
    }
    binary::forEachRecord(records.subspan(static_cast<std::size_t>(firstRow) * kItemSize),
                          kItemSize, [this, firstRow](int moved, const unsigned char* record) {
                              setEntry(binary::loadWord(record + field::kItemId), firstRow + moved);
                          });
    marked_ = 0;
    firstMarked_ = std::numeric_limits<int>::max();
}
