// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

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
    ItemRef itemRefAt(int row) const;
    void setItemRefAt(int row, const ItemRef& ref);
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
    int appendItemRef(const ItemRef& ref);
    int appendSoul(const SoulEntry& soul);
    int removeRecord(int t, int row);

    // Grows with every record set into or appended to table 1 through these
    // operations: the equipment list built from it compares the number it saw.
    std::uint64_t itemWrites() const { return itemWrites_; }

  private:
    std::span<const unsigned char> rowSpan(int t, int row) const;
    // Writes bytes over part of a row, through the image's recorded write.
    void writeRow(int t, int row, std::size_t offset, std::span<const unsigned char> bytes);

    SaveImage& image_;
    std::uint64_t itemWrites_ = 0;
};
