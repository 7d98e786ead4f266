// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

// What the editing operations look up in table 1, kept current with the table
// from the open on so that no edit walks the table to find it again: the row of
// each item id (a later row with the same id wins), the largest id (at least 0),
// and the rows whose kind is negative (marked for removal).
//
// SaveTables tells it of every change it makes to table 1. A change it cannot
// follow cheaply (a row removed while some id is held by two rows) leaves it to be
// derived again from the table at its next use.
class ItemIndex {
  public:
    // Ids from 0 are found through an array that first covers twice as many ids
    // as the table has rows, at least kFirstArraySize and at most kMapSize, and
    // grows as dense ids come; far and negative ids through an ordered map.
    static constexpr int kMapSize = 262140;
    static constexpr int kFirstArraySize = 1024;
    static constexpr std::int32_t kMaxMappedId = kMapSize - 1;
    static constexpr int kNoRow = -1;

    // The table's whole record block (416-byte records), for a derivation.
    using Records = std::span<const unsigned char>;

    // Derives everything again from the records, now.
    void rebuild(Records records);
    // The same from the ids and kinds of every row, as the open took them.
    void rebuild(std::span<const std::int32_t> ids, std::span<const std::int32_t> kinds);
    // Forget everything; derived again from the table at the next use.
    void invalidate() { current_ = false; }
    bool current() const { return current_; }

    // After a change the index could not follow, these derive it from records
    // first.
    int rowOf(std::int32_t id, Records records);
    std::int32_t maxId(Records records);
    int markedCount(Records records);
    // No row before this one is marked; the table's count when none is.
    int firstMarkedRow(Records records);

    // --- Changes of table 1, told by SaveTables after it made them ---------------

    // Row row changed from {oldId, oldKind} to {newId, newKind}.
    void rowChanged(int row, std::int32_t oldId, std::int32_t oldKind, std::int32_t newId,
                    std::int32_t newKind);
    // A record {id, kind} appended as row row.
    void rowAppended(int row, std::int32_t id, std::int32_t kind);
    // Row row {id, kind} removed and the later rows moved up by one; records is the
    // table after the move.
    void rowRemoved(int row, std::int32_t id, std::int32_t kind, Records records);
    // The marked rows were dropped in one pass that kept the rest in order: gone
    // holds the ids of the rows dropped; from the first dropped row on every
    // surviving row moved up, and records is the table after the pass.
    void markedRowsDropped(int firstRow, std::span<const std::int32_t> gone, Records records);

  private:
    int entry(std::int32_t id) const;
    void setEntry(std::int32_t id, int row);
    void eraseEntry(std::int32_t id);
    void add(std::int32_t id, int row);
    void remove(std::int32_t id, int row);
    void lowerMaxFrom(std::int32_t gone);
    void ensure(Records records) {
        if (!current_) rebuild(records);
    }
    // Empty, with the array covering at least the first size a table of rows rows
    // is given.
    void clear(std::size_t rows);
    void grow(std::int32_t id);

    // Ids below this may be found through the array, which grows as ids come.
    static constexpr std::int32_t kArrayLimit = std::int32_t{1} << 23;

    bool current_ = false;
    std::vector<int> rows_;                 // by id, from 0; empty until the first build
    std::map<std::int32_t, int> overflow_;  // every other id
    std::int32_t maxId_ = 0;
    // Rows whose id a row already held when they came: while there are any, a
    // removal cannot know which row keeps the id without a walk.
    int duplicates_ = 0;
    int marked_ = 0;
    int firstMarked_ = 0;  // a lower bound: no row before it is marked
};
