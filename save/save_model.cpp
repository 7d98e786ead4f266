/*
 * Edits the tables of a loaded save in memory and rebuilds the views the editor derives from them.
 * AppendRecords and removeRecord change a table's bytes and then its count through setTableCount.
 * Removing from the item or item-ref table rebuilds both lists at once, while appending to the
 * item table only marks the equipment list stale. walkItems scans the item table for the largest
 * id and the number of negative kinds, and can refill the id-to-row lookup: a dense vector for ids
 * 0..kMaxItemId and a map for every other id. The equipment list caches catalogue lookups per kind
 * and keeps a stamp of the catalogue it was built from.
 */
#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

#include "catalogue/catalogue_kind.h"
#include "catalogue/game_catalogue.h"
#include "save/binary_access.h"
#include "save/save_file.h"

using layout::kRecordSize;
using layout::kTableCount;

namespace {

// A table may hold no more records than a readable save could.
constexpr std::int64_t maxRecords(int t) {
    // For the 416-byte item table this is 2^30 / 416 = 2581110 records. canAppend adds in int64,
    // so count + n cannot overflow int.
    return static_cast<std::int64_t>(layout::kMaxSaveSize / kRecordSize[t]);
}

template <class Record>
std::array<unsigned char, sizeof(Record)> bytesOf(const Record& record) {
    std::array<unsigned char, sizeof(Record)> buffer{};
    // For CItem, ItemRef and SoulEntry, sizeof equals the table's record size, so the buffer is
    // exactly one record.
    binary::encodeRecord(std::span<unsigned char>(buffer), 0, record);
    return buffer;
}

}  // namespace

bool SaveFile::canAppend(int t, int n) const {
    return loaded_ && t >= 0 && t < kTableCount && n >= 0 &&
           static_cast<std::int64_t>(TableCount(t)) + n <= maxRecords(t);
}

int SaveFile::AppendRecords(int t, std::span<const unsigned char> records, int n) {
    // A refused append, or a span shorter than n records, changes nothing and returns the
    // unchanged count. n == 0 passes and also returns the count.
    if (!canAppend(t, n) || records.size() / kRecordSize[t] < static_cast<std::size_t>(n))
        return TableCount(t);
    Table& table = tables_[t];
    const std::size_t size = kRecordSize[t];
    const int count = TableCount(t);
    const std::int64_t wanted = static_cast<std::int64_t>(count) + n;
    const std::size_t used = static_cast<std::size_t>(count) * size;
    const std::size_t added = static_cast<std::size_t>(n) * size;
    // records may lie inside this table's own array, which growing can move.
    const unsigned char* begin = table.bytes.data();
    // std::less_equal gives a total order over all pointers, so testing whether records points
    // into an unrelated array is defined, which raw <= does not promise.
    const std::less_equal<const unsigned char*> notAfter;
    const bool aliased = added > 0 && notAfter(begin, records.data()) &&
                         notAfter(records.data(), begin + table.bytes.size());
    std::vector<unsigned char> copy;
    // The copy must be taken before the resize below: reallocation would leave records pointing at
    // freed memory.
    if (aliased) copy.assign(records.data(), records.data() + added);
    const unsigned char* source = aliased ? copy.data() : records.data();
    if (wanted > table.capacity) {
        // The capacity seen is the 1024-record rule; the vector underneath grows
        // geometrically, so a large table is not copied on every step.
        const std::int64_t step = layout::kGrowthStep;
        // Rounds up to whole steps. For example, count 1020 and n 10 give wanted 1030 and a
        // capacity of 2048 records.
        const std::int64_t capacity = (wanted + step - 1) / step * step;
        table.bytes.resize(static_cast<std::size_t>(capacity) * size);
        table.capacity = static_cast<int>(capacity);
    }
    // The new records land right after the last used record, at byte count * size.
    if (added > 0) std::memcpy(table.bytes.data() + used, source, added);
    setTableCount(t, static_cast<int>(wanted));
    // Rows of the equipment list may now be incomplete, so the list is flagged rather than rebuilt
    // here.
    if (t == layout::kItemTable) equipCurrent_ = false;
    return TableCount(t);
}

int SaveFile::appendItem(const CItem& item) {
    const auto bytes = bytesOf(item);
    return AppendRecords(layout::kItemTable, bytes, 1);
}
int SaveFile::appendItemRef(const ItemRef& ref) {
    const auto bytes = bytesOf(ref);
    return AppendRecords(layout::kItemRefTable, bytes, 1);
}
int SaveFile::appendSoul(const SoulEntry& soul) {
    const auto bytes = bytesOf(soul);
    return AppendRecords(layout::kSoulTable, bytes, 1);
}

int SaveFile::removeRecord(int t, int row) {
    if (!loaded_ || t < 0 || t >= kTableCount || row < 0 || row >= TableCount(t)) return 0;
    const std::size_t size = kRecordSize[t];
    const int count = TableCount(t);
    unsigned char* base = tables_[t].bytes.data();
    // The ranges overlap, so memmove is required. Removing the last row moves zero bytes, and
    // capacity never shrinks.
    std::memmove(base + static_cast<std::size_t>(row) * size,
                 base + static_cast<std::size_t>(row + 1) * size,
                 static_cast<std::size_t>(count - row - 1) * size);
    setTableCount(t, count - 1);
    // Rows after the removed one have shifted down, so row-based lists are rebuilt. The method
    // returns 1 on removal, 0 when rejected.
    if (t == layout::kItemTable || t == layout::kItemRefTable) RebuildLists();
    return 1;
}

void SaveFile::BuildIdRowMap() { walkItems(true); }

int SaveFile::walkItems(bool mapIds) {
    if (mapIds) {
        // The dense map is allocated once; later walks refill it in place.
        if (idRowMap_.empty()) {
            idRowMap_.assign(kIdMapSize, kNoRow);
        } else {
            std::fill(idRowMap_.begin(), idRowMap_.end(), kNoRow);
        }
        overflowRows_.clear();
    }
    // Starting at 0 means an empty table, or one with only negative ids, leaves maxItemId_ at 0.
    std::int32_t largest = 0;
    int negative = 0;
    binary::forEachRecord(records(layout::kItemTable), kRecordSize[layout::kItemTable],
                          [&](int row, const unsigned char* record) {
                              const std::int32_t id = binary::loadWord(record + field::kItemId);
                              largest = std::max(largest, id);
                              // Negative kinds mark items for removal; the walk returns how many
                              // there are.
                              if (binary::loadWord(record + field::kItemKind) < 0) ++negative;
                              // A later row with the same id overwrites an earlier one, so a
                              // duplicate id maps to its last row.
                              if (mapIds) setIdRow(id, row);
                          });
    maxItemId_ = largest;
    return negative;
}

void SaveFile::setIdRow(std::int32_t id, int row) {
    if (id >= 0 && id <= kMaxItemId) {
        // Until the dense map is allocated, in-range ids are dropped here. Out-of-range ids always
        // go to the overflow map.
        if (!idRowMap_.empty()) idRowMap_[static_cast<std::size_t>(id)] = row;
    } else {
        overflowRows_[id] = row;
    }
}

int SaveFile::idRow(std::int32_t id) const {
    if (id >= 0 && id <= kMaxItemId)
        return idRowMap_.empty() ? kNoRow : idRowMap_[static_cast<std::size_t>(id)];
    const auto found = overflowRows_.find(id);
    return found != overflowRows_.end() ? found->second : kNoRow;
}

void SaveFile::CountKinds(ItemCountTable& counts) const {
    // Every entry is reset, with x set to its own kind index, before the refs are counted.
    for (int i = 0; i < kItemCountKinds; ++i) counts[static_cast<std::size_t>(i)] = {i, 0};
    binary::forEachRecord(records(layout::kItemRefTable), kRecordSize[layout::kItemRefTable],
                          [&counts](int, const unsigned char* record) {
                              const std::int32_t kind = binary::loadWord(record + field::kRefKind);
                              // Kinds outside 0..kItemCountKinds-1 are not counted.
                              if (kind >= 0 && kind < kItemCountKinds)
                                  ++counts[static_cast<std::size_t>(kind)].y;
                          });
}

bool SaveFile::stackableKind(std::int32_t kind) const {
    const GameCatalogue* catalogue = state_.catalogueRef;
    if (catalogue == nullptr) return false;
    const int row = catalogue->rowOf(kKindItem, kind);
    // Without a catalogue nothing is stackable, so every item lands in the equipment list.
    return row != GameCatalogue::kAbsent && isStackableCategory(catalogue->item(row).category);
}

SaveFile::CatalogueStamp SaveFile::catalogueStamp() const {
    const GameCatalogue* catalogue = state_.catalogueRef;
    if (catalogue == nullptr) return {};
    // The pointer, variant, script and item count together identify which catalogue contents a
    // list was built against.
    return {catalogue, catalogue->loadedVariant(), catalogue->loadedScript(),
            catalogue->count(kKindItem)};
}

void SaveFile::rebuildEquipList() {
    equipList_.clear();
    // Saves hold many records of few kinds: each kind below kKnownKinds is looked
    // up in the catalogue once per walk.
    constexpr std::int32_t kKnownKinds = 4096;
    // The cache uses -1 for not yet looked up, 0 for not stackable and 1 for stackable.
    std::array<signed char, kKnownKinds> known;
    known.fill(-1);
    binary::forEachRecord(records(layout::kItemTable), kRecordSize[layout::kItemTable],
                          [&](int row, const unsigned char* record) {
                              const std::int32_t kind = binary::loadWord(record + field::kItemKind);
                              bool stackable = false;
                              if (kind >= 0 && kind < kKnownKinds) {
                                  signed char& seen = known[static_cast<std::size_t>(kind)];
                                  if (seen < 0) seen = stackableKind(kind) ? 1 : 0;
                                  stackable = seen == 1;
                              } else {
                                  // Kinds outside the cache, negative ones included, are looked up
                                  // on every record.
                                  stackable = stackableKind(kind);
                              }
                              if (!stackable) equipList_.append(row);
                          });
    equipBuiltFrom_ = catalogueStamp();
    equipCurrent_ = true;
}

void SaveFile::rebuildGoodsList() {
    itemList_.clear();
    // Quantities are recounted even when there is no catalogue to list goods from.
    CountKinds(itemCounts_);
    const GameCatalogue* catalogue = state_.catalogueRef;
    if (catalogue == nullptr) return;
    const int known = catalogue->count(kKindItem);
    // The goods list holds catalogue item ids in catalogue order, not table rows.
    for (int row = 0; row < known; ++row) {
        const ItemData& item = catalogue->item(row);
        // Goods with ids past the count table have no quantity to show or edit.
        if (isStackableCategory(item.category) && item.id >= 0 && item.id < kItemCountKinds)
            itemList_.append(item.id);
    }
}

int SaveFile::RebuildLists() {
    rebuildEquipList();
    rebuildGoodsList();
    return itemList_.size();
}
