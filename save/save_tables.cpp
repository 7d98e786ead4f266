// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/save_tables.h"

#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

#include "save/binary_access.h"

using layout::kRecordSize;
using layout::kTableCount;

namespace {

// A kind that counts nowhere: where a record came from or went to.
constexpr std::int32_t kMissing = kItemCountKinds;

// A table may hold no more records than a readable save could.
constexpr std::int64_t maxRecords(int t) {
    // Integer division rounds down, so a table whose records could not all fit in a save of
    // kMaxSaveSize bytes is refused by canAppend.
    return static_cast<std::int64_t>(layout::kMaxSaveSize / kRecordSize[t]);
}

// Encodes the record at offset 0 of a buffer of exactly sizeof(Record) bytes, which the set and
// append methods then pass on as a byte span.
template <class Record>
std::array<unsigned char, sizeof(Record)> bytesOf(const Record& record) {
    std::array<unsigned char, sizeof(Record)> buffer{};
    binary::encodeRecord(std::span<unsigned char>(buffer), 0, record);
    return buffer;
}

}  // namespace

// An out-of-range table answers 0 here instead of throwing, unlike rowSpan and writeRow.
int SaveTables::capacity(int t) const {
    if (t < 0 || t >= kTableCount) return 0;
    return image_.table(t).capacity;
}

void SaveTables::writeRow(int t, int row, std::size_t offset,
                          std::span<const unsigned char> bytes) {
    // The bytes must lie inside one record, from offset onward. A bad table or span throws the
    // same out_of_range as a bad row does in rowSpan.
    if (t < 0 || t >= kTableCount || !binary::fits(kRecordSize[t], offset, bytes.size()))
        throw std::out_of_range("table row");
    // What the id map and the quantities follow, before and after the write; the
    // row is checked against the table's count here.
    const std::span<const unsigned char> record = rowSpan(t, row);
    // All three words are read whatever the table is. Only the pair or word that matches t is used
    // after the write.
    const std::int32_t id = binary::loadWord(record.data() + field::kItemId);
    const std::int32_t kind = binary::loadWord(record.data() + field::kItemKind);
    const std::int32_t refKind = binary::loadWord(record.data() + field::kRefKind);
    // The byte position in the table's array is row times the record size plus offset. For
    // example, row 2 with a 16-byte record and offset 4 gives byte 36.
    image_.writeTable(t, static_cast<std::size_t>(row) * kRecordSize[t] + offset, bytes);
    if (t == layout::kItemTable) {
        // The same span is read again after the write, so the index is given the old id and kind
        // and then the new ones.
        index_.rowChanged(row, id, kind, binary::loadWord(record.data() + field::kItemId),
                          binary::loadWord(record.data() + field::kItemKind));
    } else if (t == layout::kItemRefTable) {
        refKindChanged(refKind, binary::loadWord(record.data() + field::kRefKind));
    }
}

// Goes through writeRow, so a single-field change still updates the id map, the marked rows and
// table 3's counts.
void SaveTables::setField(int t, int row, std::size_t offset, std::int32_t value) {
    std::array<unsigned char, 4> bytes{};
    binary::writeInt32(std::span<unsigned char>(bytes), 0, value);
    writeRow(t, row, offset, bytes);
}

CItem SaveTables::itemAt(int row) const {
    return binary::decodeRecord<CItem>(rowSpan(layout::kItemTable, row), 0);
}
void SaveTables::setItemAt(int row, const CItem& item) {
    // The counter rises only after the write has gone through; a throw from writeRow leaves it
    // unchanged.
    writeRow(layout::kItemTable, row, 0, bytesOf(item));
    ++itemWrites_;
}
void SaveTables::setFreshItemAt(int row, std::int32_t id, std::int32_t kind) {
    // Taking the span first also throws for a row at or past the count before any byte is written.
    const std::span<const unsigned char> record = rowSpan(layout::kItemTable, row);
    // The old id and kind must be read before putFreshItem overwrites them, because the index
    // needs both pairs.
    const std::int32_t was = binary::loadWord(record.data() + field::kItemId);
    const std::int32_t wasKind = binary::loadWord(record.data() + field::kItemKind);
    // pastCount is false: the row lies inside the counted records.
    putFreshItem(static_cast<std::size_t>(row) * kRecordSize[layout::kItemTable], id, kind, false);
    index_.rowChanged(row, was, wasKind, id, kind);
    ++itemWrites_;
}

int SaveTables::appendFreshItem(std::int32_t id, std::int32_t kind) {
    constexpr int t = layout::kItemTable;
    // A refused append answers the unchanged count, so the caller can tell success from failure by
    // comparing counts.
    if (!canAppend(t, 1)) return TableCount(t);
    const int count = TableCount(t);
    // The order matters. Capacity comes first, then the write past the current count (pastCount
    // true), then the raised count, and the index last. Appending to 5 records writes row 5 and
    // answers 6.
    roomFor(t, static_cast<std::int64_t>(count) + 1);
    putFreshItem(static_cast<std::size_t>(count) * kRecordSize[t], id, kind, true);
    setTableCount(t, count + 1);
    ++itemWrites_;
    index_.rowAppended(count, id, kind);
    return TableCount(t);
}

void SaveTables::putFreshItem(std::size_t offset, std::int32_t id, std::int32_t kind,
                              bool pastCount) {
    // A record just made on the stack field by field, copied at once, makes the
    // copy wait for every store before it, those of the rows being written among
    // them: the fixed part comes from a record made once, and the id and kind from
    // one 8-byte word.
    static const auto fresh = bytesOf(CItem::fresh(0, 0));
    // Writing head over offset 0 relies on id and kind being the record's first two adjacent
    // words.
    static_assert(field::kItemId == 0 && field::kItemKind == 4);
    std::array<unsigned char, 8> head{};
    if constexpr (std::endian::native == std::endian::little) {
        // The id goes in the low half and the kind in the high half. For id 7 and kind 3 the word
        // is 0x0000000300000007, which a little-endian copy lays out as id bytes then kind bytes.
        const std::uint64_t word =
            static_cast<std::uint32_t>(id) | std::uint64_t{static_cast<std::uint32_t>(kind)} << 32;
        std::memcpy(head.data(), &word, sizeof word);
    } else {
        binary::storeWord(head.data(), id);
        binary::storeWord(head.data() + 4, kind);
    }
    // The template goes first so that head's eight bytes replace its zero id and kind.
    image_.writeTable(layout::kItemTable, offset, fresh, pastCount);
    image_.writeTable(layout::kItemTable, offset + field::kItemId, head, pastCount);
}

ItemRef SaveTables::itemRefAt(int row) const {
    return binary::decodeRecord<ItemRef>(rowSpan(layout::kItemRefTable, row), 0);
}
void SaveTables::setItemRefAt(int row, ItemRef ref) {
    writeRow(layout::kItemRefTable, row, 0, bytesOf(ref));
}

const SaveTables::RefCounts& SaveTables::refCounts() const {
    // Counted once on first use and afterwards kept current by refKindChanged, until recountRefs
    // clears the flag.
    if (refsCounted_) return refCounts_;
    refCounts_ = {};
    binary::forEachRecord(records(layout::kItemRefTable), kRecordSize[layout::kItemRefTable],
                          [this](int, const unsigned char* record) {
                              const std::int32_t kind = binary::loadWord(record + field::kRefKind);
                              // Kinds at or above kItemCountKinds are counted in neither bucket.
                              if (kind >= 0 && kind < kItemCountKinds) {
                                  ++refCounts_.units[static_cast<std::size_t>(kind)];
                              } else if (kind < 0) {
                                  ++refCounts_.marked;
                              }
                          });
    refsCounted_ = true;
    return refCounts_;
}

void SaveTables::refKindChanged(std::int32_t was, std::int32_t now) {
    // Before the first count nothing is tallied, since refCounts will count from scratch. An
    // unchanged kind moves nothing.
    if (!refsCounted_ || was == now) return;
    const auto tally = [this](std::int32_t kind, int by) {
        if (kind >= 0 && kind < kItemCountKinds) {
            refCounts_.units[static_cast<std::size_t>(kind)] += by;
        } else if (kind < 0) {
            refCounts_.marked += by;
        }
    };
    // kMissing falls in neither bucket, so an append or removal passed through here moves only one
    // side. For example, a write from kind 5 to kind -1 takes one from units[5] and adds one to
    // marked.
    tally(was, -1);
    tally(now, 1);
}

SoulEntry SaveTables::soulAt(int row) const {
    return binary::decodeRecord<SoulEntry>(rowSpan(layout::kSoulTable, row), 0);
}
void SaveTables::setSoulAt(int row, const SoulEntry& soul) {
    writeRow(layout::kSoulTable, row, 0, bytesOf(soul));
}

bool SaveTables::canAppend(int t, int n) const {
    // The sum is taken in 64 bits so that a huge n cannot overflow the comparison.
    return image_.loaded() && t >= 0 && t < kTableCount && image_.holds(t) && n >= 0 &&
           static_cast<std::int64_t>(TableCount(t)) + n <= maxRecords(t);
}

void SaveTables::roomFor(int t, std::int64_t wanted) {
    if (wanted <= image_.table(t).capacity) return;
    // The capacity seen is the 1024-record rule; the vector underneath grows
    // geometrically, so a large table is not copied on every step.
    const std::int64_t step = layout::kGrowthStep;
    // Rounds wanted up to a whole number of steps. With a step of 1024, a request for 1025 records
    // gives capacity 2048, and a request for 1024 gives 1024.
    const std::int64_t capacity = (wanted + step - 1) / step * step;
    image_.setCapacity(t, static_cast<int>(capacity));
}

int SaveTables::AppendRecords(int t, std::span<const unsigned char> records, int n) {
    // Fewer bytes than n whole records makes this a quiet refusal that answers the old count.
    if (!canAppend(t, n) || records.size() / kRecordSize[t] < static_cast<std::size_t>(n))
        return TableCount(t);
    SaveImage::Table& table = image_.table(t);
    const std::size_t size = kRecordSize[t];
    const int count = TableCount(t);
    const std::int64_t wanted = static_cast<std::int64_t>(count) + n;
    const std::size_t used = static_cast<std::size_t>(count) * size;
    const std::size_t added = static_cast<std::size_t>(n) * size;
    // records may lie inside this table's own array, which growing can move.
    const unsigned char* begin = table.data();
    // std::less_equal gives a total order even for pointers into unrelated arrays, where the
    // built-in comparison does not.
    const std::less_equal<const unsigned char*> notAfter;
    const bool aliased = added > 0 && notAfter(begin, records.data()) &&
                         notAfter(records.data(), begin + table.size());
    std::vector<unsigned char> copy;
    // The source is copied before roomFor runs, because growing may move the array that records
    // points into.
    if (aliased) copy.assign(records.data(), records.data() + added);
    const unsigned char* source = aliased ? copy.data() : records.data();
    roomFor(t, wanted);
    // The new rows start at byte count times the record size, past the counted records, hence
    // pastCount true.
    image_.writeTable(t, used, std::span<const unsigned char>(source, added), true);
    setTableCount(t, static_cast<int>(wanted));
    if (t == layout::kItemRefTable) {
        // Each appended ref is tallied as coming from kMissing, read back from the bytes now
        // stored in the table.
        for (int i = 0; i < n; ++i)
            refKindChanged(kMissing,
                           binary::loadWord(table.data() + used +
                                            static_cast<std::size_t>(i) * size + field::kRefKind));
    }
    if (t == layout::kItemTable) {
        // One increment per call, however many records it adds.
        ++itemWrites_;
        for (int i = 0; i < n; ++i) {
            const unsigned char* record = table.data() + used + static_cast<std::size_t>(i) * size;
            index_.rowAppended(count + i, binary::loadWord(record + field::kItemId),
                               binary::loadWord(record + field::kItemKind));
        }
    }
    return TableCount(t);
}

int SaveTables::appendItem(const CItem& item) {
    // The bytes are kept in a local so the span given to AppendRecords stays valid through the
    // call.
    const auto bytes = bytesOf(item);
    return AppendRecords(layout::kItemTable, bytes, 1);
}
int SaveTables::appendItemRef(ItemRef ref) {
    const auto bytes = bytesOf(ref);
    return AppendRecords(layout::kItemRefTable, bytes, 1);
}
int SaveTables::appendSoul(const SoulEntry& soul) {
    const auto bytes = bytesOf(soul);
    return AppendRecords(layout::kSoulTable, bytes, 1);
}

int SaveTables::removeRecord(int t, int row) {
    if (!image_.loaded() || t < 0 || t >= kTableCount || !image_.holds(t) || row < 0 ||
        row >= TableCount(t))
        return 0;
    const int count = TableCount(t);
    // The fields are read before removeRows, because afterwards the later rows shift down over
    // this one.
    const unsigned char* gone = rowSpan(t, row).data();
    const std::int32_t id = binary::loadWord(gone + field::kItemId);
    const std::int32_t kind = binary::loadWord(gone + field::kItemKind);
    const std::int32_t refKind = binary::loadWord(gone + field::kRefKind);
    const int rows[] = {row};
    image_.removeRows(t, rows);
    setTableCount(t, count - 1);
    if (t == layout::kItemTable) {
        ++itemWrites_;
        // The index is given the removed row's id and kind together with the remaining records, so
        // it can renumber the rows that followed.
        index_.rowRemoved(row, id, kind, records(t));
    }
    // The removed ref is tallied as going to kMissing, which lowers only its old kind's bucket.
    if (t == layout::kItemRefTable) refKindChanged(refKind, kMissing);
    // Answers 1 for a removed record and 0 for any refusal, so callers can add up the results.
    return 1;
}

std::vector<int> SaveTables::dropMarked(int t) {
    std::vector<int> dropped;
    if (!image_.loaded() || (t != layout::kItemTable && t != layout::kItemRefTable) ||
        !image_.holds(t))
        return dropped;
    const bool items = t == layout::kItemTable;
    const std::size_t size = kRecordSize[t];
    const std::size_t kindField = items ? field::kItemKind : field::kRefKind;
    const std::span<const unsigned char> block = records(t);
    // No row before the first marked one moves: the walk starts there.
    const int first = items ? index_.firstMarkedRow(block) : 0;
    std::vector<std::int32_t> goneIds;
    binary::forEachRecord(block.subspan(static_cast<std::size_t>(first) * size), size,
                          [&](int moved, const unsigned char* record) {
                              // Records with a kind of 0 or more are kept. Row numbers are pushed
                              // in ascending order.
                              if (binary::loadWord(record + kindField) >= 0) return;
                              dropped.push_back(first + moved);
                              if (items)
                                  goneIds.push_back(binary::loadWord(record + field::kItemId));
                          });
    // With nothing marked the table, its count and every counter stay as they were.
    if (dropped.empty()) return dropped;
    const int count = TableCount(t);
    // All rows go in one removal. For example, kinds [3, -1, 5, -2] drop rows {1, 3} and the count
    // falls from 4 to 2.
    image_.removeRows(t, dropped);
    setTableCount(t, count - static_cast<int>(dropped.size()));
    if (items) {
        ++itemWrites_;
        index_.markedRowsDropped(dropped.front(), goneIds, records(t));
    } else if (refsCounted_) {
        // Every negative kind is gone, so marked becomes 0. The per-kind units are unchanged
        // because no kept record moved between kinds.
        refCounts_.marked = 0;
    }
    return dropped;
}
