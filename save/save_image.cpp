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

// The kind of each whole record of block, in row order, into kinds.
void gatherKinds(std::span<const unsigned char> block, std::int32_t* kinds) {
    binary::forEachRecord(block, kItemSize, [kinds](int row, const unsigned char* record) {
        kinds[row] = binary::loadWord(record + field::kItemKind);
    });
}

// Copies up to this size go by pieces. A larger copy leaves the cache behind
// anyway: the C library then streams it past the cache, faster than pieces could
// go, and the kinds are taken in a walk of their own.
std::size_t pieceCopyLimit() {
    static const std::size_t limit = [] {
        const long cache = sysconf(_SC_LEVEL3_CACHE_SIZE);
        return cache > 0 ? static_cast<std::size_t>(cache) / 4 : std::size_t{0};
    }();
    return limit;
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
    // A file that ended early is parsed as the bytes it gave, as if they had been
    // the whole file; one whose read failed is not parsed at all.
    const auto cut = [this, &input, &b]() {
        if (!input.readable()) return 0;
        std::vector<unsigned char> image(b.header.begin(), b.header.end());
        for (const ByteBuffer& table : b.tables)
            image.insert(image.end(), table.begin(), table.end());
        image.insert(image.end(), b.trailing.begin(), b.trailing.end());
        return image.empty() ? 0 : ParseSave(image);
    };
    if (length < layout::kMinSaveSize)
        return readMore(input, b.header, length) ? ParseSave(b.header) : cut();

    // The header in three steps, each as far as the one before says it reaches;
    // the tables are measured against the file's size before any is read.
    if (!readMore(input, b.header, kSmallestFixedHeader)) return cut();
    damage_ = {};
    const int variant = decideVariant(b.header);
    if (variant < 0) return 0;
    const std::size_t fixed = std::min(length, layout::headerFixedSize(shiftsFor(variant)));
    if (!readMore(input, b.header, fixed - b.header.size())) return cut();
    Measure m;
    const int measured = measure(b.header, length, variant, m);
    if (measured != 1) return measured;
    if (!readMore(input, b.header, m.headerSize - b.header.size())) return cut();
    for (int t = 0; t < kTableCount; ++t) {
        makeRoom(b.tables[t], t, m.counts[t]);
        const bool whole = t == layout::kItemTable
                               ? readItems(input, b.tables[t], b.kinds, m.counts[t])
                               : readMore(input, b.tables[t], m.counts[t] * kRecordSize[t]);
        if (!whole) return cut();
    }
    if (!readMore(input, b.trailing, length - m.tablesEnd)) return cut();

    header_ = std::move(b.header);
    for (int t = 0; t < kTableCount; ++t) tables_[t].bytes = std::move(b.tables[t]);
    trailing_ = std::move(b.trailing);
    openedKinds_ = std::move(b.kinds);
    adopt(m);
    return 1;
}

std::int64_t SaveImage::HeaderSize(std::span<const unsigned char> image, layout::Shifts shifts) {
    std::int32_t words = 0;
    if (!binary::readInt32(image, layout::tailWordCountOffset(shifts), words)) return -1;
    return static_cast<std::int64_t>(layout::headerFixedSize(shifts)) +
           4 * static_cast<std::int64_t>(words);
}

int SaveImage::decideVariant(std::span<const unsigned char> head) const {
    if (state_.saveTypeSetting == layout::kHalvet || state_.saveTypeSetting == layout::kOstrel)
        return state_.saveTypeSetting;
    std::int32_t probe = 0;
    binary::readInt32(head, layout::kProbeOffset, probe);
    return layout::variantOfProbe(probe);
}

int SaveImage::measure(std::span<const unsigned char> head, std::size_t imageLength, int variant,
                       Measure& m) {
    const layout::Shifts shifts = shiftsFor(variant);
    const auto length = static_cast<std::int64_t>(imageLength);
    const std::int64_t headerSize = HeaderSize(head, shifts);
    const auto damaged = [this](Damage part, int table, std::int64_t value) {
        damage_ = {part, table, value};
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
    const int variant = decideVariant(image);
    if (variant < 0) return 0;
    Measure m;
    const int measured = measure(image, image.size(), variant, m);
    if (measured != 1) return measured;

    // Every check has passed: from here only an allocation failure can stop the
    // copy, and that leaves the save empty rather than half replaced. The blocks
    // go into the arrays already held, so reopening a save reuses their memory.
    loaded_ = false;
    copyInto(header_, image.data(), m.headerSize);
    std::size_t pos = m.headerSize;
    for (int t = 0; t < kTableCount; ++t) {
        const std::size_t bytes = m.counts[t] * kRecordSize[t];
        makeRoom(tables_[t].bytes, t, m.counts[t]);
        if (t == layout::kItemTable) {
            copyItems(tables_[t].bytes, openedKinds_, image.subspan(pos, bytes));
        } else {
            copyInto(tables_[t].bytes, image.data() + pos, bytes);
        }
        pos += bytes;
    }
    copyInto(trailing_, image.data() + pos, image.size() - pos);
    adopt(m);
    return 1;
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

bool SaveImage::readItems(SaveInput& input, ByteBuffer& items, KindColumn& kinds,
                          std::size_t count) {
    kinds.resize(count);
    for (std::size_t row = 0; row < count; row += kPieceRecords) {
        const std::size_t rows = std::min(kPieceRecords, count - row);
        const std::size_t had = items.size();
        const bool whole = readMore(input, items, rows * kItemSize);
        gatherKinds(std::span<const unsigned char>(items).subspan(had), kinds.data() + row);
        if (!whole) {
            kinds.resize(row + (items.size() - had) / kItemSize);
            return false;
        }
    }
    return true;
}

void SaveImage::copyItems(ByteBuffer& items, KindColumn& kinds,
                          std::span<const unsigned char> records) {
    const std::size_t count = records.size() / kItemSize;
    items.resize(records.size());
    kinds.resize(count);
    if (records.empty()) return;
    if (records.size() > pieceCopyLimit()) {
        std::memcpy(items.data(), records.data(), records.size());
        gatherKinds(records, kinds.data());
        return;
    }
    for (std::size_t row = 0; row < count; row += kPieceRecords) {
        const std::span<const unsigned char> piece =
            records.subspan(row * kItemSize, std::min(kPieceRecords, count - row) * kItemSize);
        std::memcpy(items.data() + row * kItemSize, piece.data(), piece.size());
        gatherKinds(piece, kinds.data() + row);
    }
}

void SaveImage::adopt(const Measure& m) {
    for (int t = 0; t < kTableCount; ++t) tables_[t].capacity = static_cast<int>(m.counts[t]);
    loaded_ = true;
    variant_ = m.variant;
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
    std::size_t size = 0;
    for (const std::span<const unsigned char> block : imageBlocks()) size += block.size();
    return size;
}

std::size_t SaveImage::JoinSave(std::span<unsigned char> buffer) const {
    const std::size_t size = JoinedSize();
    if (!loaded_ || buffer.size() < size) return 0;
    unsigned char* out = buffer.data();
    for (const std::span<const unsigned char> block : imageBlocks()) {
        if (!block.empty()) std::memcpy(out, block.data(), block.size());
        out += block.size();
    }
    return size;
}

std::vector<unsigned char> SaveImage::JoinSave() const {
    std::vector<unsigned char> image(JoinedSize());
    JoinSave(image);
    return image;
}

int SaveImage::WriteSaveFile(const std::string& path) {
    lastWrite_ = WriteOutcome{};
    lastWrite_.failure = WriteOutcome::Failure::System;
    if (!loaded_) return 0;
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
    // A write is done only when the file holds what was meant for it.
    const WriteCheck check = verifyWritten(target, blocks);
    if (check.result != WriteCheck::Result::Same) {
        lastWrite_.written = false;
        lastWrite_.failure = WriteOutcome::Failure::Verify;
        lastWrite_.error = check.error;
        return 0;
    }
    return 1;
}

// --- Header words -------------------------------------------------------------------

std::optional<std::int32_t> SaveImage::headerInt(std::size_t offset) const {
    std::int32_t value = 0;
    if (!loaded_ || !binary::readInt32(header_, offset, value)) return std::nullopt;
    return value;
}

int SaveImage::setHeaderInt(std::size_t offset, std::int32_t value) {
    if (!loaded_ || !binary::fits(header_.size(), offset, 4)) return 0;
    const auto overlaps = [offset](std::size_t begin, std::size_t length) {
        return offset < begin + length && begin < offset + 4;
    };
    if (overlaps(layout::tableCountOffset(shifts(), 0), std::size_t{4} * kTableCount) ||
        overlaps(layout::tailWordCountOffset(shifts()), 4)) {
        return 0;
    }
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

int SaveImage::TableCount(int t) const {
    std::int32_t count = 0;
    if (!loaded_ || t < 0 || t >= kTableCount) return 0;
    binary::readInt32(header_, layout::tableCountOffset(shifts(), t), count);
    return count;
}

void SaveImage::setTableCount(int t, int count) {
    writeHeaderInt(layout::tableCountOffset(shifts(), t), count);
}

void SaveImage::writeHeaderInt(std::size_t offset, std::int32_t value) {
    std::array<unsigned char, 4> bytes{};
    binary::writeInt32(std::span<unsigned char>(bytes), 0, value);
    writeHeader(offset, bytes);
}

// --- Blocks -----------------------------------------------------------------------

std::span<const unsigned char> SaveImage::records(int t) const {
    const auto used = static_cast<std::size_t>(std::max(0, TableCount(t))) * kRecordSize[t];
    if (used > tables_[t].bytes.size()) throw std::out_of_range("table past its array");
    return std::span<const unsigned char>(tables_[t].bytes).first(used);
}

// --- Recorded writes ----------------------------------------------------------------

namespace {

void copyOver(ByteBuffer& block, std::size_t offset, std::span<const unsigned char> bytes) {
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
    ByteBuffer& block = tables_[t].bytes;
    if (!binary::fits(block.size(), offset, bytes.size())) throw std::out_of_range("table write");
    if (journal_ != nullptr) {
        const auto before =
            pastCount ? std::span<const unsigned char>()
                      : std::span<const unsigned char>(block).subspan(offset, bytes.size());
        journal_->noteBytes(t, offset, before, bytes);
    }
    copyOver(block, offset, bytes);
}

void SaveImage::setCapacity(int t, int capacity) {
    Table& table = tables_[t];
    const std::size_t needed = static_cast<std::size_t>(capacity) * kRecordSize[t];
    if (table.bytes.size() < needed) table.bytes.resize(needed);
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
    compactRows(tables_[t].bytes.data(), kRecordSize[t], count, rows);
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
                    copyOver(entry->block == SaveJournal::kHeader ? header_
                                                                  : tables_[entry->block].bytes,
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
                unsigned char* base = tables_[entry->block].bytes.data();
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
                copyOver(entry.block == SaveJournal::kHeader ? header_ : tables_[entry.block].bytes,
                         entry.offset,
                         std::span<const unsigned char>(step.after_)
                             .subspan(entry.afterAt, entry.length));
                break;
            case SaveJournal::Kind::Capacity: {
                Table& table = tables_[entry.block];
                const std::size_t needed =
                    static_cast<std::size_t>(entry.now) * kRecordSize[entry.block];
                if (table.bytes.size() < needed) table.bytes.resize(needed);
                table.capacity = entry.now;
                break;
            }
            case SaveJournal::Kind::Removal:
                compactRows(tables_[entry.block].bytes.data(), kRecordSize[entry.block], entry.was,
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
