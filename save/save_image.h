// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/app_state.h"
#include "files/open_file.h"
#include "files/safe_write.h"
#include "save/byte_buffer.h"
#include "save/save_journal.h"
#include "save/save_layout.h"
#include "save/save_records.h"

// The blocks of one save as its file holds them: the header (with the bag and the
// table directory), the arrays of the five record tables, the trailing block; and
// the one path that reads them from a file or an image and writes them back.
// Accepting an image only replaces the blocks: SaveFile sets the state and the
// lists from them.
class SaveImage {
  public:
    struct Table {
        // At least capacity x record size bytes; the vector keeps room beyond the
        // capacity seen, so the first growth after an open does not move the table.
        ByteBuffer bytes;
        int capacity = 0;
    };

    using KindColumn = std::vector<std::int32_t, UninitializedAllocator<std::int32_t>>;

    enum class Damage {
        kNone,
        kHeaderPastEnd,      // the fixed header does not fit in the image
        kNegativeTailWords,  // tailWordCount is negative
        kTailPastEnd,        // the tailWordCount words run past the end
        kNegativeCount,      // a table's directory count is negative
        kTablePastEnd,       // a table runs past the end
    };
    struct DamageReport {
        Damage part = Damage::kNone;
        int table = -1;
        std::int64_t value = 0;
    };

    // Reads the save-type setting when it decides a variant.
    explicit SaveImage(const AppState& state) : state_(state) {}

    // --- Read and parse ----------------------------------------------------------

    int ReadSaveFile(const std::string& path);
    const SaveRead& lastRead() const { return lastRead_; }
    const FileStamp& readStamp() const { return readStamp_; }
    void setRawReader(RawReader reader) { reader_ = std::move(reader); }
    int ParseSave(std::span<const unsigned char> image);
    const DamageReport& lastDamage() const { return damage_; }

    // --- Join and write ----------------------------------------------------------

    std::vector<unsigned char> JoinSave() const;
    std::size_t JoinSave(std::span<unsigned char> buffer) const;
    std::size_t JoinedSize() const;
    int WriteSaveFile(const std::string& path);
    const WriteOutcome& lastWrite() const { return lastWrite_; }
    void setWriteOptions(const WriteOptions& options) { writeOptions_ = options; }
    void setRawWriter(RawWriter writer) { writer_ = std::move(writer); }

    bool loaded() const { return loaded_; }
    const std::string& lastPath() const { return lastPath_; }
    int variant() const { return variant_; }
    layout::Shifts shifts() const { return shiftsFor(variant_); }

    std::size_t HeaderSize() const { return loaded_ ? header_.size() : 0; }
    static std::int64_t HeaderSize(std::span<const unsigned char> image, layout::Shifts shifts);

    // --- Header words ------------------------------------------------------------

    std::optional<std::int32_t> headerInt(std::size_t offset) const;
    int setHeaderInt(std::size_t offset, std::int32_t value);
    BagSlot bagSlot(int slot) const;
    void setBagSlot(int slot, const BagSlot& value);
    void writeBagSlotCount();

    // The table directory: records in use in table t, 0 without a save. The
    // directory changes only with its table.
    int TableCount(int t) const;
    void setTableCount(int t, int count);

    // --- Blocks ------------------------------------------------------------------

    std::span<const unsigned char> headerBytes() const { return header_; }
    std::span<const unsigned char> trailingBytes() const { return trailing_; }
    // The kind of each row of table 1 as the last read or parse filled it, taken
    // while each piece was still in the cache, so that the rebuild after an open
    // need not walk the table again. Empty once forgotten; stale after any edit.
    std::span<const std::int32_t> openedKinds() const { return openedKinds_; }
    // Keeps the memory for the next open.
    void forgetOpenedKinds() { openedKinds_.clear(); }
    // Table t's records by its directory count as one block checked once, for
    // walks over every row.
    std::span<const unsigned char> records(int t) const;
    // The blocks themselves, for the tables and the editing operations: an edit
    // that may not fit keeps a copy of them to put back.
    ByteBuffer& header() { return header_; }
    Table& table(int t) { return tables_[static_cast<std::size_t>(t)]; }
    const Table& table(int t) const { return tables_[static_cast<std::size_t>(t)]; }

    // --- Recorded writes ---------------------------------------------------------
    // Every change of the header and the tables after an open goes through these,
    // so that a journal, when one is set, sees each one.

    void setJournal(SaveJournal* journal) { journal_ = journal; }
    // bytes at offset of the header (which must hold them).
    void writeHeader(std::size_t offset, std::span<const unsigned char> bytes);
    // bytes at offset of table t's array (which must hold them); pastCount: rows
    // beyond the count, whose old bytes mean nothing.
    void writeTable(int t, std::size_t offset, std::span<const unsigned char> bytes,
                    bool pastCount = false);
    // Table t can hold capacity records from now on; its array grows when needed.
    void setCapacity(int t, int capacity);
    // Takes rows (ascending, below the count) out of table t, moving the later
    // rows up; the directory count is the caller's to write.
    void removeRows(int t, std::span<const int> rows);
    // The header or the trailing block (SaveJournal::kHeader, kTrailing) becomes
    // bytes, whatever its size was: for a content of another save taken whole.
    // The header's words are the caller's to keep in step with the tables.
    void replaceBlock(int block, std::span<const unsigned char> bytes);
    // Puts back what a journal's step changed, or makes it again. The derived
    // lists are the caller's to rebuild.
    void undo(const SaveJournal& step);
    void redo(const SaveJournal& step);

  private:
    // Where an image's blocks lie, measured before anything is read or copied.
    struct Measure {
        int variant = layout::kHalvet;
        std::size_t headerSize = 0;
        std::array<std::size_t, layout::kTableCount> counts{};
        std::size_t tablesEnd = 0;
    };
    // The blocks of an image read from a file before they replace the loaded ones.
    struct Blocks {
        ByteBuffer header;
        std::array<ByteBuffer, layout::kTableCount> tables;
        ByteBuffer trailing;
        KindColumn kinds;
    };

    // The variant an image's first bytes say (at least up to the probe), or -1
    // when automatic mode refuses it.
    int decideVariant(std::span<const unsigned char> head) const;
    // ParseSave's checks of an image of length bytes whose first bytes are head
    // (the whole fixed header of the variant when the image holds it): 1 with m
    // filled, or the refusal with damage_ set.
    int measure(std::span<const unsigned char> head, std::size_t length, int variant, Measure& m);
    // Reads an open file into blocks by its measure; the parse's result.
    int readBlocks(SaveInput& input, Blocks& blocks);
    // Takes the measured blocks in place of the loaded ones.
    void adopt(const Measure& m);
    static void makeRoom(ByteBuffer& bytes, int t, std::size_t count);
    // Table 1's records from the file into items and their kinds into kinds, piece
    // by piece; true when all count came.
    static bool readItems(SaveInput& input, ByteBuffer& items, KindColumn& kinds,
                          std::size_t count);
    // The same from an image already in memory.
    static void copyItems(ByteBuffer& items, KindColumn& kinds,
                          std::span<const unsigned char> records);

    void writeHeaderInt(std::size_t offset, std::int32_t value);

    // Header, the records of tables 0..4 by their directory counts, trailing block.
    std::array<std::span<const unsigned char>, layout::kTableCount + 2> imageBlocks() const;

    const AppState& state_;
    std::string lastPath_;
    DamageReport damage_;
    bool loaded_ = false;
    int variant_ = 0;
    ByteBuffer header_;
    ByteBuffer trailing_;
    std::array<Table, layout::kTableCount> tables_{};
    KindColumn openedKinds_;
    SaveJournal* journal_ = nullptr;

    RawWriter writer_;  // empty: gathered writes
    RawReader reader_;  // empty: read(2)
    WriteOptions writeOptions_;
    SaveRead lastRead_;
    FileStamp readStamp_;
    WriteOutcome lastWrite_;
};
