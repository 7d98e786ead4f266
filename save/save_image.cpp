// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/save_image.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>

#include "files/verify_write.h"
#include "save/binary_access.h"

using layout::kRecordSize;
using layout::kTableCount;

namespace {

// The smaller fixed header of the two variants: the header of every image that
// can be accepted holds at least these bytes, the probe among them.
constexpr std::size_t kSmallestFixedHeader =
    std::min(layout::headerFixedSize(shiftsFor(layout::kHalvet)),
             layout::headerFixedSize(shiftsFor(layout::kOstrel)));
static_assert(layout::kProbeOffset + 4 <= kSmallestFixedHeader);

// Reads at least this large fault their fresh memory in ahead of the read.
constexpr std::size_t kPrefaultFrom = std::size_t{64} << 10;

// The pages of n bytes at data are faulted in with one call instead of one trap
// per page during the read that fills them; only a hint, for a kernel that has it.
void prefault(unsigned char* data, std::size_t n) {
#ifdef MADV_POPULATE_WRITE
    // From the first whole page on: madvise takes only a page-aligned start.
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t skip = (page - reinterpret_cast<std::uintptr_t>(data) % page) % page;
    if (skip < n) (void)madvise(data + skip, n - skip, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)n;
#endif
}

// Appends up to n bytes of the file to bytes; true when all n came.
bool readMore(SaveInput& input, ByteBuffer& bytes, std::size_t n) {
    const std::size_t had = bytes.size();
    bytes.resize(had + n);
    if (n >= kPrefaultFrom) prefault(bytes.data() + had, n);
    const std::size_t got = input.read(bytes.data() + had, n);
    bytes.resize(had + got);
    return got == n;
}

void copyInto(ByteBuffer& to, const unsigned char* from, std::size_t n) {
    to.resize(n);
    if (n > 0) std::memcpy(to.data(), from, n);
}

constexpr std::size_t kItemSize = kRecordSize[layout::kItemTable];
// Table 1 is filled this many records at a time (under a megabyte), each piece's
// kinds taken while it is still in the cache.
constexpr std::size_t kPieceRecords = 2048;

// The walk reads one cache line in every record of 416 bytes: the line of a
// record this many rows ahead is asked for early, so that the memory serves
// several at once instead of one miss after the other.
constexpr std::size_t kFetchAhead = 48;

// The id and the kind of each whole record of block, in row order, into ids and
// kinds (both on the record's first cache line).
void gatherItems(std::span<const unsigned char> block, std::int32_t* ids, std::int32_t* kinds) {
    const std::size_t rows = block.size() / kItemSize;
    const unsigned char* record = block.data();
    for (std::size_t row = 0; row < rows; ++row, record += kItemSize) {
        if (row + kFetchAhead < rows) __builtin_prefetch(record + kFetchAhead * kItemSize);
        ids[row] = binary::loadWord(record + field::kItemId);
        kinds[row] = binary::loadWord(record + field::kItemKind);
    }
}

}  // namespace

int SaveImage::ReadSaveFile(const std::string& path) {
    lastRead_ = SaveRead{};
    if (path.empty()) return 0;
    // Kept absolute: the catalogue reload after the parse changes folder, and a
    // later save without a path must still land on this file.
    std::error_code error;
    const std::string absolute = std::filesystem::absolute(path, error).string();
    if (error) return 0;
    SaveInput input(absolute, layout::kMaxSaveSize, reader_);
    int result = 0;
    if (input.readable()) {
        Blocks blocks;
        result = readBlocks(input, blocks);
    }
    input.finish();
    lastRead_ = std::move(input.outcome());
    if (result == 1) {
        lastPath_ = absolute;
        readStamp_ = lastRead_.stamp;
    }
    return result;
}

int SaveImage::readBlocks(SaveInput& input, Blocks& b) {
    const auto length = static_cast<std::size_t>(input.size());
    ByteBuffer& image = b.image;
    // A file that ended early is parsed as the bytes it gave, as if they had been
    // the whole file; one whose read failed is not parsed at all.
    const auto cut = [this, &input, &image]() {
        if (!input.readable() || image.empty()) return 0;
        return ParseSave(image);
    };
    if (length < layout::kMinSaveSize)
        return readMore(input, image, length) ? ParseSave(image) : cut();

    // The header in three steps, each as far as the one before says it reaches;
    // the tables are measured against the file's size before any is read.
    if (!readMore(input, image, kSmallestFixedHeader)) return cut();
    damage_ = {};
    const int variant = decideVariant(saveType_, image);
    if (variant < 0) return 0;
    const std::size_t fixed = std::min(length, layout::headerFixedSize(shiftsFor(variant)));
    if (!readMore(input, image, fixed - image.size())) return cut();
    Measure m;
    const int measured = measure(image, length, variant, m, damage_);
    if (measured != 1) return measured;
    // One buffer for the whole file, with room for table 1 to grow in place.
    image.reserve(length + itemRoom(m.counts[layout::kItemTable]));
    if (!readMore(input, image, m.headerSize - image.size())) return cut();
    for (int t = 0; t < kTableCount; ++t) {
        const bool whole = t == layout::kItemTable
                               ? readItems(input, image, b.ids, b.kinds, m.counts[t])
                               : readMore(input, image, m.counts[t] * kRecordSize[t]);
        if (!whole) return cut();
    }
    if (!readMore(input, image, length - m.tablesEnd)) return cut();
    adoptInPlace(image, m, b.ids, b.kinds);
    return 1;
}

std::int64_t SaveImage::HeaderSize(std::span<const unsigned char> image, layout::Shifts shifts) {
    std::int32_t words = 0;
    if (!binary::readInt32(image, layout::tailWordCountOffset(shifts), words)) return -1;
    return static_cast<std::int64_t>(layout::headerFixedSize(shifts)) +
           4 * static_cast<std::int64_t>(words);
}

int SaveImage::decideVariant(int saveType, std::span<const unsigned char> head) {
    if (saveType == layout::kHalvet || saveType == layout::kOstrel) return saveType;
    std::int32_t probe = 0;
    binary::readInt32(head, layout::kProbeOffset, probe);
    return layout::variantOfProbe(probe);
}

int SaveImage::measure(std::span<const unsigned char> head, std::size_t imageLength, int variant,
                       Measure& m, DamageReport& damage) {
    const layout::Shifts shifts = shiftsFor(variant);
    const auto length = static_cast<std::int64_t>(imageLength);
    const std::int64_t headerSize = HeaderSize(head, shifts);
    const auto damaged = [&damage](Damage part, int table, std::int64_t value) {
        damage = {part, table, value};
        return -1;
    };
    const auto fixed = static_cast<std::int64_t>(layout::headerFixedSize(shifts));
    if (headerSize < 0) return damaged(Damage::kHeaderPastEnd, -1, length);
    if (headerSize < fixed)
        return damaged(Damage::kNegativeTailWords, -1, (headerSize - fixed) / 4);
    if (headerSize > length) return damaged(Damage::kTailPastEnd, -1, (headerSize - fixed) / 4);
    std::int64_t end = headerSize;
    for (int t = 0; t < kTableCount; ++t) {
        std::int32_t count = 0;
        binary::readInt32(head, layout::tableCountOffset(shifts, t), count);
        if (count < 0) return damaged(Damage::kNegativeCount, t, count);
        // Each term is below 2^41, so the sum cannot overflow 64 bits.
        end += static_cast<std::int64_t>(count) * static_cast<std::int64_t>(kRecordSize[t]);
        if (end > length) return damaged(Damage::kTablePastEnd, t, count);
        m.counts[t] = static_cast<std::size_t>(count);
    }
    m.variant = variant;
    m.headerSize = static_cast<std::size_t>(headerSize);
    m.tablesEnd = static_cast<std::size_t>(end);
    return 1;
}

int SaveImage::ParseSave(std::span<const unsigned char> image) {
    damage_ = {};
    if (image.size() < layout::kMinSaveSize) return 0;
    // Decide and measure everything before touching any state.
    const int variant = decideVariant(saveType_, image);
    if (variant < 0) return 0;
    Measure m;
    const int measured = measure(image, image.size(), variant, m, damage_);
    if (measured != 1) return measured;

    // Every check has passed: from here only an allocation failure can stop the
    // copy, and that leaves the save empty rather than half replaced. The blocks
    // go into the arrays already held, so reopening a save reuses their memory.
    loaded_ = false;
    copyInto(header_, image.data(), m.headerSize);
    std::size_t pos = m.headerSize;
    for (int t = 0; t < kTableCount; ++t) {
        const std::size_t bytes = m.counts[t] * kRecordSize[t];
        tables_[t].start = 0;
        makeRoom(tables_[t].bytes, t, m.counts[t]);
        if (t == layout::kItemTable) {
            copyItems(tables_[t].bytes, openedIds_, openedKinds_, image.subspan(pos, bytes));
        } else {
            copyInto(tables_[t].bytes, image.data() + pos, bytes);
        }
        pos += bytes;
    }
    copyInto(trailing_, image.data() + pos, image.size() - pos);
    adopt(m);
    return 1;
}

int SaveImage::ParseSave(ByteBuffer& image) {
    damage_ = {};
    if (image.size() < layout::kMinSaveSize) return 0;
    const int variant = decideVariant(saveType_, image);
    if (variant < 0) return 0;
    Measure m;
    const int measured = measure(image, image.size(), variant, m, damage_);
    if (measured != 1) return measured;
    KindColumn ids, kinds;
    const std::size_t items = m.counts[layout::kItemTable];
    ids.resize(items);
    kinds.resize(items);
    gatherItems(std::span<const unsigned char>(image).subspan(itemsBegin(m), items * kItemSize),
                ids.data(), kinds.data());
    adoptInPlace(image, m, ids, kinds);
    return 1;
}

std::size_t SaveImage::itemsBegin(const Measure& m) {
    return m.headerSize + m.counts[layout::kTable0] * kRecordSize[layout::kTable0];
}

void SaveImage::adoptInPlace(ByteBuffer& image, const Measure& m, KindColumn& ids,
                             KindColumn& kinds) {
    // Every check has passed. Table 1, nearly all of a large save, stays where it
    // lies in image; the other blocks are copied into the arrays already held.
    loaded_ = false;
    copyInto(header_, image.data(), m.headerSize);
    std::size_t pos = m.headerSize;
    for (int t = 0; t < kTableCount; ++t) {
        const std::size_t bytes = m.counts[t] * kRecordSize[t];
        if (t != layout::kItemTable) {
            makeRoom(tables_[t].bytes, t, m.counts[t]);
            tables_[t].start = 0;
            copyInto(tables_[t].bytes, image.data() + pos, bytes);
        }
        pos += bytes;
    }
    copyInto(trailing_, image.data() + pos, image.size() - pos);
    Table& items = tables_[layout::kItemTable];
    std::swap(items.bytes, image);
    items.start = itemsBegin(m);
    // The bytes after table 1 were copied out: the table may grow over them.
    items.bytes.resize(items.start + m.counts[layout::kItemTable] * kItemSize);
    image.clear();
    std::swap(openedIds_, ids);
    std::swap(openedKinds_, kinds);
    adopt(m);
}

std::size_t SaveImage::itemRoom(std::size_t count) {
    const std::size_t step = layout::kGrowthStep;
    const std::size_t most = layout::kMaxSaveSize / kItemSize;
    const std::size_t records =
        std::min(most, (count + std::max(step, count / 8) + step - 1) / step * step);
    return (std::max(records, count) - count) * kItemSize;
}

void SaveImage::makeRoom(ByteBuffer& bytes, int t, std::size_t count) {
    // Room for the first growth by the 1024-record rule, and for an eighth more
    // beyond it: untouched room costs address space, not memory.
    const std::size_t step = layout::kGrowthStep;
    const std::size_t most = layout::kMaxSaveSize / kRecordSize[t];
    const std::size_t records =
        std::min(most, (count + std::max(step, count / 8) + step - 1) / step * step);
    const std::size_t wanted = std::max(records, count) * kRecordSize[t];
    if (bytes.capacity() >= wanted) return;
    bytes.clear();  // nothing to carry over into the new array
    bytes.reserve(wanted);
}

bool SaveImage::readItems(SaveInput& input, ByteBuffer& items, KindColumn& ids, KindColumn& kinds,
                          std::size_t count) {
    ids.resize(count);
    kinds.resize(count);
    for (std::size_t row = 0; row < count; row += kPieceRecords) {
        const std::size_t rows = std::min(kPieceRecords, count - row);
        const std::size_t had = items.size();
        const bool whole = readMore(input, items, rows * kItemSize);
        gatherItems(std::span<const unsigned char>(items).subspan(had), ids.data() + row,
                    kinds.data() + row);
        if (!whole) {
            ids.resize(row + (items.size() - had) / kItemSize);
            kinds.resize(ids.size());
            return false;
        }
    }
    return true;
}

void SaveImage::copyItems(ByteBuffer& items, KindColumn& ids, KindColumn& kinds,
                          std::span<const unsigned char> records) {
    // By pieces at every size: each piece's ids and kinds are taken while the
    // piece is in the cache, and that was faster than one whole copy and a walk.
    const std::size_t count = records.size() / kItemSize;
    items.resize(records.size());
    ids.resize(count);
    kinds.resize(count);
    for (std::size_t row = 0; row < count; row += kPieceRecords) {
        const std::span<const unsigned char> piece =
            records.subspan(row * kItemSize, std::min(kPieceRecords, count - row) * kItemSize);
        std::memcpy(items.data() + row * kItemSize, piece.data(), piece.size());
        gatherItems(piece, ids.data() + row, kinds.data() + row);
    }
}

void SaveImage::adopt(const Measure& m) {
    for (int t = 0; t < kTableCount; ++t) tables_[t].capacity = static_cast<int>(m.counts[t]);
    loaded_ = true;
    variant_ = m.variant;
    heldTable_ = -1;
    heldTrailing_ = 0;
}

void SaveImage::adoptHeld(std::span<const unsigned char> header, const Measure& m, int t,
                          ByteBuffer& records, std::size_t trailingLength, const std::string& path,
                          const FileStamp& stamp) {
    loaded_ = false;
    copyInto(header_, header.data(), header.size());
    for (int k = 0; k < kTableCount; ++k) {
        Table& table = tables_[static_cast<std::size_t>(k)];
        table.start = 0;
        if (k == t) {
            std::swap(table.bytes, records);
        } else {
            ByteBuffer().swap(table.bytes);  // the memory of a save held before goes too
        }
    }
    records.clear();
    ByteBuffer().swap(trailing_);
    KindColumn().swap(openedIds_);
    KindColumn().swap(openedKinds_);
    adopt(m);
    heldTable_ = t;
    heldTrailing_ = trailingLength;
    lastPath_ = path;
    readStamp_ = stamp;
}

std::size_t SaveImage::heldBytes() const {
    std::size_t bytes = header_.capacity() + trailing_.capacity() +
                        (openedIds_.capacity() + openedKinds_.capacity()) * sizeof(std::int32_t);
    for (const Table& table : tables_) bytes += table.bytes.capacity();
    return bytes;
}

std::array<std::span<const unsigned char>, kTableCount + 2> SaveImage::imageBlocks() const {
    std::array<std::span<const unsigned char>, kTableCount + 2> blocks{};
    blocks.front() = header_;
    for (int t = 0; t < kTableCount; ++t) blocks[static_cast<std::size_t>(t) + 1] = records(t);
    blocks.back() = trailing_;
    return blocks;
}

std::size_t SaveImage::JoinedSize() const {
    if (!loaded_) return 0;
    if (!holdsAll()) {
        // What a write makes of it: the tables left in the file by their counts.
        std::size_t size = header_.size() + heldTrailing_;
        for (int t = 0; t < kTableCount; ++t)
            size += static_cast<std::size_t>(std::max(0, TableCount(t))) * kRecordSize[t];
        return size;
    }
    std::size_t size = 0;
    for (const std::span<const unsigned char> block : imageBlocks()) size += block.size();
    return size;
}

std::size_t SaveImage::JoinSave(std::span<unsigned char> buffer) const {
    const std::size_t size = JoinedSize();
    if (!loaded_ || !holdsAll() || buffer.size() < size) return 0;
    unsigned char* out = buffer.data();
    for (const std::span<const unsigned char> block : imageBlocks()) {
        if (!block.empty()) std::memcpy(out, block.data(), block.size());
        out += block.size();
    }
    return size;
}

std::vector<unsigned char> SaveImage::JoinSave() const {
    if (!holdsAll()) return {};
    std::vector<unsigned char> image(JoinedSize());
    JoinSave(image);
    return image;
}

int SaveImage::WriteSaveFile(const std::string& path) {
    lastWrite_ = WriteOutcome{};
    lastWrite_.failure = WriteOutcome::Failure::System;
    if (!loaded_ || !holdsAll()) return 0;
    const std::string& target = path.empty() ? lastPath_ : path;
    if (target.empty()) return 0;
    if (JoinedSize() < layout::kMinSaveSize) return 0;
    // Straight from the blocks to the file: no joined copy of a large save.
    const auto blocks = imageBlocks();
    WriteOptions options = writeOptions_;
    options.backupMaxBytes = layout::kMaxSaveSize;
    options.backupMinBytes = layout::kMinSaveSize;
    lastWrite_ = safeWrite(target, blocks, writer_, options);
    if (!lastWrite_.written) return 0;
    return keptIfSame(verifyWritten(target, blocks));
}

int SaveImage::keptIfSame(const WriteCheck& check) {
    // A write is done only when the file holds what was meant for it.
    if (check.result == WriteCheck::Result::Same) return 1;
    lastWrite_.written = false;
    lastWrite_.failure = WriteOutcome::Failure::Verify;
    lastWrite_.error = check.error;
    return 0;
}

int SaveImage::WriteSaveFile(const std::string& path, const ByteSource& source,
                             const std::function<bool()>& sourceChanged) {
    lastWrite_ = WriteOutcome{};
    lastWrite_.failure = WriteOutcome::Failure::System;
    if (!loaded_) return 0;
    const std::string& target = path.empty() ? lastPath_ : path;
    if (target.empty()) return 0;
    if (JoinedSize() < layout::kMinSaveSize) return 0;
    WriteOptions options = writeOptions_;
    options.backupMaxBytes = layout::kMaxSaveSize;
    options.backupMinBytes = layout::kMinSaveSize;
    // The bytes pass once; the read-back compares the file with their fingerprint.
    ByteDigest digest;
    lastWrite_ = safeWrite(target, digesting(source, digest), writer_, options);
    if (!lastWrite_.written) {
        if (sourceChanged && sourceChanged()) {
            lastWrite_.failure = WriteOutcome::Failure::Changed;
            lastWrite_.error = 0;
        }
        return 0;
    }
    return keptIfSame(verifyWritten(target, digest));
}

// --- Header words -------------------------------------------------------------------

std::optional<std::int32_t> SaveImage::headerInt(std::size_t offset) const {
    std::int32_t value = 0;
    if (!loaded_ || !binary::readInt32(header_, offset, value)) return std::nullopt;
    return value;
}

bool SaveImage::wordWritable(std::size_t size, layout::Shifts shifts, std::size_t offset) {
    if (!binary::fits(size, offset, 4)) return false;
    const auto overlaps = [offset](std::size_t begin, std::size_t length) {
        return offset < begin + length && begin < offset + 4;
    };
    return !overlaps(layout::tableCountOffset(shifts, 0), std::size_t{4} * kTableCount) &&
           !overlaps(layout::tailWordCountOffset(shifts), 4);
}

int SaveImage::setHeaderInt(std::size_t offset, std::int32_t value) {
    if (!loaded_ || !wordWritable(header_.size(), shifts(), offset)) return 0;
    writeHeaderInt(offset, value);
    return 1;
}

BagSlot SaveImage::bagSlot(int slot) const {
    if (!loaded_ || slot < 0 || slot >= layout::kBagSlots) throw std::out_of_range("bag slot");
    return binary::decodeRecord<BagSlot>(header_, layout::bagSlotOffset(shifts(), slot));
}

void SaveImage::setBagSlot(int slot, const BagSlot& value) {
    if (!loaded_ || slot < 0 || slot >= layout::kBagSlots) throw std::out_of_range("bag slot");
    std::array<unsigned char, sizeof(BagSlot)> bytes{};
    binary::encodeRecord(std::span<unsigned char>(bytes), 0, value);
    writeHeader(layout::bagSlotOffset(shifts(), slot), bytes);
}

void SaveImage::writeBagSlotCount() {
    writeHeaderInt(layout::bagSlotCountOffset(shifts()), layout::kBagSlotCountValue);
}

void SaveImage::setTableCount(int t, int count) {
    writeHeaderInt(layout::tableCountOffset(shifts(), t), count);
}

void SaveImage::writeHeaderInt(std::size_t offset, std::int32_t value) {
    std::array<unsigned char, 4> bytes{};
    binary::writeInt32(std::span<unsigned char>(bytes), 0, value);
    writeHeader(offset, bytes);
}

// --- Recorded writes ----------------------------------------------------------------

namespace {

void copyOver(std::span<unsigned char> block, std::size_t offset,
              std::span<const unsigned char> bytes) {
    if (!binary::fits(block.size(), offset, bytes.size()))
        throw std::out_of_range("write past block");
    if (!bytes.empty()) std::memmove(block.data() + offset, bytes.data(), bytes.size());
}

// Moves the kept rows of a block of count records up over rows (ascending).
void compactRows(unsigned char* base, std::size_t size, int count, std::span<const int> rows) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const auto from = static_cast<std::size_t>(rows[k]) + 1;
        const auto end = k + 1 < rows.size() ? static_cast<std::size_t>(rows[k + 1])
                                             : static_cast<std::size_t>(count);
        if (end > from)
            std::memmove(base + (from - k - 1) * size, base + from * size, (end - from) * size);
    }
}

}  // namespace

std::span<unsigned char> SaveImage::tableBytes(int t) {
    Table& table = tables_[static_cast<std::size_t>(t)];
    return {table.data(), table.size()};
}

void SaveImage::writeHeader(std::size_t offset, std::span<const unsigned char> bytes) {
    if (!binary::fits(header_.size(), offset, bytes.size()))
        throw std::out_of_range("header write");
    if (journal_ != nullptr)
        journal_->noteBytes(SaveJournal::kHeader, offset,
                            std::span<const unsigned char>(header_).subspan(offset, bytes.size()),
                            bytes);
    copyOver(header_, offset, bytes);
}

void SaveImage::writeTable(int t, std::size_t offset, std::span<const unsigned char> bytes,
                           bool pastCount) {
    const std::span<unsigned char> block = tableBytes(t);
    if (!binary::fits(block.size(), offset, bytes.size())) throw std::out_of_range("table write");
    if (journal_ != nullptr) {
        const auto before =
            pastCount ? std::span<const unsigned char>()
                      : std::span<const unsigned char>(block.subspan(offset, bytes.size()));
        journal_->noteBytes(t, offset, before, bytes);
    }
    copyOver(block, offset, bytes);
}

void SaveImage::setCapacity(int t, int capacity) {
    Table& table = tables_[t];
    const std::size_t needed = static_cast<std::size_t>(capacity) * kRecordSize[t];
    if (table.size() < needed) table.resize(needed);
    if (journal_ != nullptr) journal_->noteCapacity(t, table.capacity, capacity);
    table.capacity = capacity;
}

void SaveImage::removeRows(int t, std::span<const int> rows) {
    const std::span<const unsigned char> used = records(t);
    const int count = TableCount(t);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (rows[k] < 0 || rows[k] >= count || (k > 0 && rows[k] <= rows[k - 1]))
            throw std::out_of_range("rows to remove");
    }
    if (journal_ != nullptr) journal_->noteRemoval(t, count, rows, used, kRecordSize[t]);
    compactRows(tables_[t].data(), kRecordSize[t], count, rows);
}

void SaveImage::replaceBlock(int block, std::span<const unsigned char> bytes) {
    ByteBuffer& target = block == SaveJournal::kHeader ? header_ : trailing_;
    if (journal_ != nullptr) journal_->noteBlock(block, target, bytes);
    target.assign(bytes.begin(), bytes.end());
}

void SaveImage::undo(const SaveJournal& step) {
    for (auto entry = step.entries_.rbegin(); entry != step.entries_.rend(); ++entry) {
        switch (entry->kind) {
            case SaveJournal::Kind::Bytes:
                if (entry->hasBefore)
                    copyOver(entry->block == SaveJournal::kHeader
                                 ? std::span<unsigned char>(header_)
                                 : tableBytes(entry->block),
                             entry->offset,
                             std::span<const unsigned char>(step.before_)
                                 .subspan(entry->beforeAt, entry->length));
                break;
            case SaveJournal::Kind::Capacity:
                // The array keeps its size: the capacity seen is what a save shows.
                tables_[entry->block].capacity = entry->was;
                break;
            case SaveJournal::Kind::Removal: {
                // The kept rows move back down, from the last, and the removed rows
                // go back in between.
                const std::size_t size = kRecordSize[entry->block];
                unsigned char* base = tables_[entry->block].data();
                const auto rows =
                    std::span<const int>(step.rows_).subspan(entry->afterAt, entry->length);
                std::size_t end = static_cast<std::size_t>(entry->was);
                for (std::size_t k = rows.size(); k-- > 0;) {
                    const auto row = static_cast<std::size_t>(rows[k]);
                    if (end > row + 1)
                        std::memmove(base + (row + 1) * size, base + (row - k) * size,
                                     (end - row - 1) * size);
                    std::memcpy(base + row * size, step.before_.data() + entry->beforeAt + k * size,
                                size);
                    end = row;
                }
                break;
            }
            case SaveJournal::Kind::Block: {
                const auto* before = step.before_.data() + entry->beforeAt;
                (entry->block == SaveJournal::kHeader ? header_ : trailing_)
                    .assign(before, before + entry->beforeLength);
                break;
            }
        }
    }
}

void SaveImage::redo(const SaveJournal& step) {
    for (const SaveJournal::Entry& entry : step.entries_) {
        switch (entry.kind) {
            case SaveJournal::Kind::Bytes:
                copyOver(entry.block == SaveJournal::kHeader ? std::span<unsigned char>(header_)
                                                             : tableBytes(entry.block),
                         entry.offset,
                         std::span<const unsigned char>(step.after_)
                             .subspan(entry.afterAt, entry.length));
                break;
            case SaveJournal::Kind::Capacity: {
                Table& table = tables_[entry.block];
                const std::size_t needed =
                    static_cast<std::size_t>(entry.now) * kRecordSize[entry.block];
                if (table.size() < needed) table.resize(needed);
                table.capacity = entry.now;
                break;
            }
            case SaveJournal::Kind::Removal:
                compactRows(tables_[entry.block].data(), kRecordSize[entry.block], entry.was,
                            std::span<const int>(step.rows_).subspan(entry.afterAt, entry.length));
                break;
            case SaveJournal::Kind::Block: {
                const auto* after = step.after_.data() + entry.afterAt;
                (entry.block == SaveJournal::kHeader ? header_ : trailing_)
                    .assign(after, after + entry.length);
                break;
            }
        }
    }
}
