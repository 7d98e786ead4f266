// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "save/item_index.h"
#include "save/item_lists.h"
#include "save/save_image.h"
#include "save/save_records.h"

// The five record tables of an image: their counts (the header's directory),
// their capacities and the 1024-record growth rule, and record access by row.
class SaveTables {
  public:
    explicit SaveTables(SaveImage& image) : image_(image) {}

    int TableCount(int t) const { return image_.TableCount(t); }
    void setTableCount(int t, int count) { image_.setTableCount(t, count); }
    int capacity(int t) const;
    std::span<const unsigned char> records(int t) const { return image_.records(t); }

    CItem itemAt(int row) const;
    void setItemAt(int row, const CItem& item);
    // The record of a new unit (CItem::fresh(id, kind)) over a row, or appended.
    void setFreshItemAt(int row, std::int32_t id, std::int32_t kind);
    int appendFreshItem(std::int32_t id, std::int32_t kind);
    ItemRef itemRefAt(int row) const;
    // By value: the two words come in one register, not from memory just written
    // field by field, which a copy would wait for.
    void setItemRefAt(int row, ItemRef ref);
    SoulEntry soulAt(int row) const;
    void setSoulAt(int row, const SoulEntry& soul);
    std::span<const unsigned char> recordBytes(int t, int row) const { return rowSpan(t, row); }
    // One int32 field of a record, for the walks that read a field or two.
    std::int32_t field(int t, int row, std::size_t offset) const;
    void setField(int t, int row, std::size_t offset, std::int32_t value);

    // Whether n more records fit in table t of a loaded save.
    bool canAppend(int t, int n) const;
    int AppendRecords(int t, std::span<const unsigned char> records, int n);
    int appendItem(const CItem& item);
    int appendItemRef(ItemRef ref);
    int appendSoul(const SoulEntry& soul);
    int removeRecord(int t, int row);
    // Drops every record of table t (1 or 3) whose kind is negative, keeping the
    // rest in order; for table 1 the walk starts at the first marked row. The
    // rows dropped, in order.
    std::vector<int> dropMarked(int t);

    // Table 1's id map, largest id and marked rows, kept current by every change
    // made here; derived again from the table when a change could not be followed.
    int idRow(std::int32_t id) const { return index_.rowOf(id, records(layout::kItemTable)); }
    std::int32_t maxItemId() const { return index_.maxId(records(layout::kItemTable)); }
    int markedItems() const { return index_.markedCount(records(layout::kItemTable)); }
    // After table 1 was written other than through these operations (an open, a
    // block put back): everything derived again, now.
    void reindexItems() { index_.rebuild(records(layout::kItemTable)); }
    void reindexItems(std::span<const std::int32_t> ids, std::span<const std::int32_t> kinds) {
        index_.rebuild(ids, kinds);
    }
    // The same, left to the next use.
    void forgetItemIndex() { index_.invalidate(); }

    // Table 3's quantity of each kind 0..999 and its records with a negative
    // kind, kept current by every change made here the same way.
    struct RefCounts {
        std::array<int, kItemCountKinds> units{};
        int marked = 0;
    };
    const RefCounts& refCounts() const;
    // After table 3 was written other than through these operations.
    void recountRefs() { refsCounted_ = false; }

    // Grows with every record set into or appended to table 1 through these
    // operations: the equipment list built from it compares the number it saw.
    std::uint64_t itemWrites() const { return itemWrites_; }

  private:
    std::span<const unsigned char> rowSpan(int t, int row) const;
    // Capacity for wanted records in table t, by the growth rule.
    void roomFor(int t, std::int64_t wanted);
    void putFreshItem(std::size_t offset, std::int32_t id, std::int32_t kind, bool pastCount);
    // Writes bytes over part of a row, through the image's recorded write.
    void writeRow(int t, int row, std::size_t offset, std::span<const unsigned char> bytes);

    SaveImage& image_;
    std::uint64_t itemWrites_ = 0;
    void refKindChanged(std::int32_t was, std::int32_t now);

    // Derived lazily from the const accessors too, hence mutable.
    mutable ItemIndex index_;
    mutable RefCounts refCounts_;
    mutable bool refsCounted_ = false;
};

inline std::span<const unsigned char> SaveTables::rowSpan(int t, int row) const {
    // A table left in the file of a save held in part has no records here.
    if (t < 0 || t >= layout::kTableCount || row < 0 || row >= TableCount(t) || !image_.holds(t))
        throw std::out_of_range("table row");
    const std::size_t size = layout::kRecordSize[static_cast<std::size_t>(t)];
    return {image_.table(t).data() + static_cast<std::size_t>(row) * size, size};
}

inline std::int32_t SaveTables::field(int t, int row, std::size_t offset) const {
    std::int32_t value = 0;
    binary::readInt32(rowSpan(t, row), offset, value);
    return value;
}
