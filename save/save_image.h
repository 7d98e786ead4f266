// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "files/open_file.h"
#include "files/safe_write.h"
#include "files/verify_write.h"
#include "save/binary_access.h"
#include "save/byte_buffer.h"
#include "save/save_journal.h"
#include "save/save_layout.h"
#include "save/save_records.h"

// The blocks of one save as its file holds them: the header (with the bag and the
// table directory), the arrays of the five record tables, the trailing block; and
// the one path that reads them from a file or an image and writes them back.
// Accepting an image only replaces the blocks: SaveFile derives the lists from them.
// A save may also be held in part (adoptHeld): the header and one table, the other
// blocks left in the file they came from.
class SaveImage {
  public:
    struct Table {
        // The records from byte start on: at least capacity x record size bytes.
        // The vector keeps room beyond the capacity seen, so the first growth after
        // an open does not move the table. Bytes before start are the rest of an
        // image whose table 1 was kept where it was read.
        ByteBuffer bytes;
        std::size_t start = 0;
        int capacity = 0;

        unsigned char* data() { return bytes.data() + start; }
        const unsigned char* data() const { return bytes.data() + start; }
        std::size_t size() const { return bytes.size() - start; }
        void resize(std::size_t n) { bytes.resize(start + n); }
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

    SaveImage() = default;
    // The save-type setting the next reads and parses decide the variant by.
    void setSaveType(int setting) { saveType_ = setting; }

    // --- Read and parse ----------------------------------------------------------

    int ReadSaveFile(const std::string& path);
    const SaveRead& lastRead() const { return lastRead_; }
    const FileStamp& readStamp() const { return readStamp_; }
    void setRawReader(RawReader reader) { reader_ = std::move(reader); }
    const RawReader& rawReader() const { return reader_; }
    int ParseSave(std::span<const unsigned char> image);
    // The same in place: table 1 stays in image's memory and image is handed back
    // empty, holding the memory the old table 1 had (for the next image, or to be
    // let go).
    int ParseSave(ByteBuffer& image);
    const DamageReport& lastDamage() const { return damage_; }

    // --- Join and write ----------------------------------------------------------

    std::vector<unsigned char> JoinSave() const;
    std::size_t JoinSave(std::span<unsigned char> buffer) const;
    std::size_t JoinedSize() const;
    int WriteSaveFile(const std::string& path);
    // The same write with the bytes from source, for a save held in part: the
    // read-back compares the file with their fingerprint. After a failed write,
    // sourceChanged answers whether the source found its file no longer the one
    // read, which then is the failure (WriteOutcome::Failure::Changed).
    int WriteSaveFile(const std::string& path, const ByteSource& source,
                      const std::function<bool()>& sourceChanged);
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
    // The id of each row the same way.
    std::span<const std::int32_t> openedIds() const { return openedIds_; }
    // Keeps the memory for the next open.
    void forgetOpenedKinds() {
        openedIds_.clear();
        openedKinds_.clear();
    }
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

    // Where an image's blocks lie, measured before anything is read or copied.
    struct Measure {
        int variant = layout::kHalvet;
        std::size_t headerSize = 0;
        std::array<std::size_t, layout::kTableCount> counts{};
        std::size_t tablesEnd = 0;
    };
    // The open's own checks, for a reader that does not keep the blocks: the
    // variant an image's first bytes say (at least up to the probe) under the
    // save-type setting, or -1 when automatic mode refuses it; and the measure of an
    // image of length bytes whose first bytes are head (the variant's whole fixed
    // header when the image holds it): 1 with m filled, or -1 with damage set.
    static int decideVariant(int saveType, std::span<const unsigned char> head);
    static int measure(std::span<const unsigned char> head, std::size_t length, int variant,
                       Measure& m, DamageReport& damage);
    // Whether a header of size bytes under shifts takes a word at offset: not
    // outside it, not the table directory or tailWordCount.
    static bool wordWritable(std::size_t size, layout::Shifts shifts, std::size_t offset);

    // --- A save held in part -------------------------------------------------------

    // Takes the header measured by m and the records of table t alone: the other
    // tables and the trailing block (trailingLength bytes) stay in the file at
    // path, read with stamp, their counts in the header. The other tables' arrays
    // are let go; their records throw std::out_of_range, and JoinSave and the
    // blocks' WriteSaveFile answer 0: nothing whole is there to join or write.
    void adoptHeld(std::span<const unsigned char> header, const Measure& m, int t,
                   ByteBuffer& records, std::size_t trailingLength, const std::string& path,
                   const FileStamp& stamp);
    // The outcome of a read made by another reader of the file (a stream), kept as
    // ReadSaveFile keeps its own.
    void noteRead(const SaveRead& read, const DamageReport& damage) {
        lastRead_ = read;
        damage_ = damage;
    }
    // Whether table t's records are held: every table of a save read or parsed whole.
    bool holds(int t) const { return heldTable_ < 0 || heldTable_ == t; }
    bool holdsAll() const { return heldTable_ < 0; }
    // The memory the blocks hold (their arrays' capacities), for the check that a
    // save held in part holds only its part.
    std::size_t heldBytes() const;

  private:
    // 1 when the read-back found the file as written; otherwise the last write
    // becomes a failed one (Verify) and 0.
    int keptIfSame(const WriteCheck& check);
    // The blocks of an image read from a file before they replace the loaded ones.
    struct Blocks {
        ByteBuffer image;
        KindColumn ids;
        KindColumn kinds;
    };

    // Reads an open file into blocks by its measure; the parse's result.
    int readBlocks(SaveInput& input, Blocks& blocks);
    // Takes the measured blocks in place of the loaded ones, every table held.
    void adopt(const Measure& m);
    // Takes a checked image whose table 1 stays in its memory, with its rows' ids
    // and kinds; image is handed back holding the old table 1's memory.
    void adoptInPlace(ByteBuffer& image, const Measure& m, KindColumn& ids, KindColumn& kinds);
    static std::size_t itemsBegin(const Measure& m);
    // Room beyond count records of table 1 for its first growths.
    static std::size_t itemRoom(std::size_t count);
    static void makeRoom(ByteBuffer& bytes, int t, std::size_t count);
    // Table 1's records from the file into items and their ids and kinds into the
    // columns, piece by piece; true when all count came.
    static bool readItems(SaveInput& input, ByteBuffer& items, KindColumn& ids, KindColumn& kinds,
                          std::size_t count);
    // The same from an image already in memory.
    static void copyItems(ByteBuffer& items, KindColumn& ids, KindColumn& kinds,
                          std::span<const unsigned char> records);

    void writeHeaderInt(std::size_t offset, std::int32_t value);
    // Table t's array from its first record on.
    std::span<unsigned char> tableBytes(int t);

    // Header, the records of tables 0..4 by their directory counts, trailing block.
    std::array<std::span<const unsigned char>, layout::kTableCount + 2> imageBlocks() const;

    int saveType_ = layout::kAutomatic;
    std::string lastPath_;
    DamageReport damage_;
    bool loaded_ = false;
    int variant_ = 0;
    ByteBuffer header_;
    ByteBuffer trailing_;
    std::array<Table, layout::kTableCount> tables_{};
    int heldTable_ = -1;            // the one table held, or -1: all of them
    std::size_t heldTrailing_ = 0;  // bytes of the trailing block left in the file
    KindColumn openedIds_;
    KindColumn openedKinds_;
    SaveJournal* journal_ = nullptr;

    RawWriter writer_;  // empty: gathered writes
    RawReader reader_;  // empty: read(2)
    WriteOptions writeOptions_;
    SaveRead lastRead_;
    FileStamp readStamp_;
    WriteOutcome lastWrite_;
};

// Asked for on every record an edit reads or writes: defined here, where the
// callers in other files can take them in line.
inline int SaveImage::TableCount(int t) const {
    std::int32_t count = 0;
    if (!loaded_ || t < 0 || t >= layout::kTableCount) return 0;
    binary::readInt32(header_, layout::tableCountOffset(shifts(), t), count);
    return count;
}

inline std::span<const unsigned char> SaveImage::records(int t) const {
    const auto used = static_cast<std::size_t>(std::max(0, TableCount(t))) *
                      layout::kRecordSize[static_cast<std::size_t>(t)];
    const Table& table = tables_[static_cast<std::size_t>(t)];
    if (used > table.size()) throw std::out_of_range("table past its array");
    return {table.data(), used};
}
