// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "save/byte_buffer.h"
#include "save/save_records.h"

class SaveFile;

// The two derived lists of a save. Both hold rows or kinds, not pointers, and
// resolve on access, so a table that moved can never leave them dangling; they
// still have to be rebuilt (SaveFile::RebuildLists) after a table changes.

inline constexpr int kItemCountKinds = 1000;
using ItemCountTable = std::array<ItemCount, kItemCountKinds>;

// The stackable goods: one entry per stackable catalogue item (ids 0..999), in
// catalogue order, each an entry of the save's item-count table whose y the
// consumable list edits.
class SItemList {
  public:
    explicit SItemList(ItemCountTable& counts) : counts_(&counts) {}

    int size() const { return static_cast<int>(kinds_.size()); }
    // Entry i; throws std::out_of_range when i is not below size().
    const ItemCount& ListAt(int i) const;
    // Catalogue item id of entry i, the index of its item-count entry.
    int kindAt(int i) const;

    void clear() { kinds_.clear(); }
    void append(int kind) { kinds_.push_back(kind); }

  private:
    ItemCountTable* counts_;
    std::vector<int> kinds_;
};

// An element of the equipment list: the CItem at a row of table 1.
class EquipItem {
  public:
    EquipItem(SaveFile& save, int row) : save_(&save), row_(row) {}

    int row() const { return row_; }
    CItem get() const;
    // Replaces the record in place; table 3 and the bag are not touched.
    void set(const CItem& item) const;

  private:
    SaveFile* save_;
    int row_;
};

// The equipment items: every CItem of table 1 that is not stackable goods, in
// table order.
class SEquipItemList {
  public:
    explicit SEquipItemList(SaveFile& save) : save_(&save) {}

    int size() const { return static_cast<int>(rows_.size()); }
    // Element i; throws std::out_of_range when i is not below size().
    EquipItem ListAt(int i) const;
    int rowAt(int i) const;

    void clear() { rows_.clear(); }
    void append(int row) { rows_.push_back(row); }
    // After the rows dropped (ascending) left table 1: their entries go, and each
    // row after them moves up by the number dropped below it. Entries below the
    // first dropped row are not touched, so dropping the last rows costs nothing.
    void rowsDropped(std::span<const int> dropped);
    // The list becomes every row below rows for which listed(row) holds, in order.
    template <class Listed>
    void assignRows(int rows, Listed listed) {
        // Each row is written in the next place and kept only when listed: no
        // branch on a kind that changes from row to row.
        rows_.resize(static_cast<std::size_t>(rows));
        std::size_t kept = 0;
        for (int row = 0; row < rows; ++row) {
            rows_[kept] = row;
            kept += listed(row) ? 1 : 0;
        }
        rows_.resize(kept);
    }

  private:
    SaveFile* save_;
    // Made room for before each build fills it.
    std::vector<int, UninitializedAllocator<int>> rows_;
};
