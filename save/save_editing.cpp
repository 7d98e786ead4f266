// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/save_editing.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <unordered_set>

#include "save/binary_access.h"

using layout::kItemRefTable;
using layout::kItemTable;

namespace {

constexpr std::int32_t kMarked = -1;
constexpr std::size_t kBagKind = offsetof(BagSlot, kind);

}  // namespace

GoodsCount GoodsCount::clamp(std::int64_t wanted) {
    return GoodsCount(static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted, 0, kMax)));
}

int SaveEditing::AddItem(const CItem& record) {
    if (!image_.loaded() || !image_.holdsAll()) return 0;
    const std::int32_t largest = tables_.maxItemId();
    if (largest == std::numeric_limits<std::int32_t>::max()) return kNoItemIdLeft;
    if (!tables_.canAppend(kItemTable, 1) || !tables_.canAppend(kItemRefTable, 1))
        return kTableFull;
    const std::int32_t id = largest + 1;

    CItem item = record;
    item.id = id;
    tables_.appendItem(item);

    for (int slot = 0; slot < layout::kBagEditableSlots; ++slot) {
        if (image_.bagSlot(slot).kind == layout::kEmptyBagKind) {
            image_.setBagSlot(slot, {item.kind, id, 1});
            break;
        }
    }
    image_.writeBagSlotCount();

    tables_.appendItemRef({item.kind, id});
    derived_.RebuildLists();
    return 1;
}

int SaveEditing::ApplyItemCounts(std::span<const KindCount> changes) {
    if (!image_.loaded() || !image_.holdsAll()) return 0;
    // The quantity each change asks for, by kind; the last one for a kind wins. A
    // kind the goods list does not hold is refused before anything changes.
    const SItemList& list = derived_.itemList();
    std::array<bool, kItemCountKinds> listed{};
    for (int i = 0; i < list.size(); ++i) listed[static_cast<std::size_t>(list.kindAt(i))] = true;
    std::vector<std::int32_t> asked(kItemCountKinds, -1);
    for (const KindCount& change : changes) {
        if (change.kind < 0 || change.kind >= kItemCountKinds ||
            !listed[static_cast<std::size_t>(change.kind)])
            return 0;
        asked[static_cast<std::size_t>(change.kind)] = change.count.value();
    }
    const bool equipWasCurrent = derived_.equipCurrent();
    freeItemRows_.clear();
    freeRefRows_.clear();
    itemRowFreed_.assign(static_cast<std::size_t>(tables_.TableCount(kItemTable)), false);
    equipMayChange_ = false;

    // Quantities before the edit, and how many references are marked already, as
    // the tables keep them.
    const SaveTables::RefCounts& counted = tables_.refCounts();
    refsMarked_ = counted.marked;
    ItemCountTable before{};
    for (int k = 0; k < kItemCountKinds; ++k)
        before[static_cast<std::size_t>(k)] = {k, counted.units[static_cast<std::size_t>(k)]};

    // The kinds that change, in list order. The catalogue holds each item id once,
    // so each kind has one entry here.
    struct Step {
        int kind;
        std::int32_t wanted;
    };
    std::vector<Step> steps;
    std::int64_t raised = 0;  // new units at most; fewer when freed rows are reused
    std::array<bool, kItemCountKinds> done{};
    for (int i = 0; i < list.size(); ++i) {
        const int kind = list.kindAt(i);
        if (done[static_cast<std::size_t>(kind)]) continue;
        done[static_cast<std::size_t>(kind)] = true;
        const std::int32_t had = before[static_cast<std::size_t>(kind)].y;
        const std::int32_t wanted =
            asked[static_cast<std::size_t>(kind)] < 0 ? had : asked[static_cast<std::size_t>(kind)];
        if (wanted == had) continue;
        steps.push_back({kind, wanted});
        raised += std::max<std::int64_t>(0, static_cast<std::int64_t>(wanted) - had);
    }

    // Table 3's rows of each changing kind, in row order, from one walk. Within
    // one apply a kind's rows change only during its own step (marking, or reuse
    // of rows freed by an earlier kind for the kind being raised), so these lists
    // are exactly what a walk of table 3 would find when the kind's turn comes.
    std::array<int, kItemCountKinds> slot{};
    slot.fill(-1);
    std::vector<std::vector<int>> rowsOf(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        slot[static_cast<std::size_t>(steps[i].kind)] = static_cast<int>(i);
        rowsOf[i].reserve(
            static_cast<std::size_t>(before[static_cast<std::size_t>(steps[i].kind)].y));
    }
    if (!steps.empty()) {
        binary::forEachRecord(tables_.records(kItemRefTable), layout::kRecordSize[kItemRefTable],
                              [&](int row, const unsigned char* record) {
                                  const std::int32_t kind =
                                      binary::loadWord(record + field::kRefKind);
                                  if (kind < 0 || kind >= kItemCountKinds) return;
                                  const int at = slot[static_cast<std::size_t>(kind)];
                                  if (at >= 0) rowsOf[static_cast<std::size_t>(at)].push_back(row);
                              });
    }

    // Only when the new units might not all fit is the old state kept, so that a
    // change that does not fit leaves the save as it was.
    struct Kept {
        ByteBuffer header;
        SaveImage::Table items;
        SaveImage::Table refs;
    };
    std::optional<Kept> kept;
    const std::int64_t idsLeft =
        std::numeric_limits<std::int32_t>::max() - static_cast<std::int64_t>(derived_.maxItemId());
    const int units =
        static_cast<int>(std::min<std::int64_t>(raised, std::numeric_limits<int>::max()));
    const bool mayNotFit = raised > idsLeft || !tables_.canAppend(kItemTable, units) ||
                           !tables_.canAppend(kItemRefTable, units);
    if (mayNotFit)
        kept = Kept{image_.header(), image_.table(kItemTable), image_.table(kItemRefTable)};
    unitsFit_ = !mayNotFit;
    readBagKinds();

    int result = 1;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        result = SetKindCount(steps[i].kind, steps[i].wanted, rowsOf[i]);
        if (result != 1) break;
    }

    if (result == 1) {
        // Compaction moves rows of table 1 only when some are marked; with none
        // moved and none gone over to or from the equipment, the equipment list
        // still holds what a rebuild would make.
        const std::vector<int> dropped = CompactItems();
        if (equipMayChange_ || !equipWasCurrent) {
            derived_.RebuildLists();
        } else {
            // Only goods rows and rows marked before came or went: the equipment
            // list follows the rows that moved up.
            if (!dropped.empty()) derived_.equipRowsDropped(dropped);
            derived_.rebuildGoodsKeepingEquip();
        }
    } else {
        if (kept) {
            image_.header() = std::move(kept->header);
            image_.table(kItemTable) = std::move(kept->items);
            image_.table(kItemRefTable) = std::move(kept->refs);
            tables_.reindexItems();
            tables_.recountRefs();
        }
        derived_.RebuildLists();
    }
    freeItemRows_.clear();
    freeRefRows_.clear();
    itemRowFreed_.clear();
    bagKinds_.clear();
    unitsFit_ = false;
    return result;
}

int SaveEditing::RemoveItems(std::span<const int> itemRows) {
    if (!image_.loaded() || !image_.holdsAll() || itemRows.empty()) return 0;
    const int count = tables_.TableCount(kItemTable);
    std::vector<bool> going(static_cast<std::size_t>(count), false);
    for (const int row : itemRows) {
        if (row < 0 || row >= count) return 0;
        // Units of goods go with their quantity, which keeps the bag's count true.
        if (derived_.stackableKind(tables_.field(kItemTable, row, field::kItemKind))) return 0;
        going[static_cast<std::size_t>(row)] = true;
    }

    // The ids that leave the save: a damaged save may hold an id twice, and the
    // references of a kept record with the same id stay.
    std::unordered_set<std::int32_t> ids;
    for (int row = 0; row < count; ++row) {
        if (going[static_cast<std::size_t>(row)])
            ids.insert(tables_.field(kItemTable, row, field::kItemId));
    }
    for (int row = 0; row < count; ++row) {
        if (!going[static_cast<std::size_t>(row)])
            ids.erase(tables_.field(kItemTable, row, field::kItemId));
    }

    int removed = 0;
    for (int row = 0; row < count; ++row) {
        if (!going[static_cast<std::size_t>(row)]) continue;
        tables_.setField(kItemTable, row, field::kItemKind, kMarked);
        ++removed;
    }
    const int refs = tables_.TableCount(kItemRefTable);
    for (int row = 0; row < refs; ++row) {
        if (ids.contains(tables_.field(kItemRefTable, row, field::kRefItemId)))
            tables_.setField(kItemRefTable, row, field::kRefKind, kMarked);
    }
    // Goods slots name no item (-1): only ids of items are looked for.
    for (int slot = 0; slot < layout::kBagEditableSlots; ++slot) {
        const BagSlot value = image_.bagSlot(slot);
        if (value.itemId >= 0 && ids.contains(value.itemId))
            image_.setBagSlot(slot, {layout::kEmptyBagKind, -1, 0});
    }
    image_.writeBagSlotCount();

    // Every marked record goes, those marked before as well, as the quantity pass drops them.
    tables_.dropMarked(kItemTable);
    tables_.dropMarked(kItemRefTable);
    derived_.RebuildLists();
    return removed;
}

// The bag's editable slots, checked once: their kinds for the steps of one apply.
std::span<const unsigned char> SaveEditing::editableBag() const {
    const std::size_t first = layout::bagSlotOffset(image_.shifts(), 0);
    const std::size_t length = layout::kBagSlotSize * layout::kBagEditableSlots;
    const std::span<const unsigned char> header = image_.headerBytes();
    if (!binary::fits(header.size(), first, length)) throw std::out_of_range("bag slots");
    return header.subspan(first, length);
}

void SaveEditing::readBagKinds() {
    const std::span<const unsigned char> bag = editableBag();
    bagKinds_.resize(layout::kBagEditableSlots);
    bagSlotsOfKind_.assign(kItemCountKinds, 0);
    for (std::size_t slot = 0; slot < bagKinds_.size(); ++slot) {
        const std::int32_t kind =
            binary::loadWord(bag.data() + slot * layout::kBagSlotSize + kBagKind);
        bagKinds_[slot] = kind;
        if (kind >= 0 && kind < kItemCountKinds) ++bagSlotsOfKind_[static_cast<std::size_t>(kind)];
    }
}

// Bag step of SetKindCount: every slot of kind among 0..997 gets count n (or
// is emptied for 0); with none, n > 0 takes the first slot of negative kind.
void SaveEditing::setBagQuantity(int kind, std::int32_t n) {
    const std::span<const unsigned char> bag = editableBag();
    const std::size_t first = layout::bagSlotOffset(image_.shifts(), 0);
    const auto tally = [this](std::int32_t k, int by) {
        if (k >= 0 && k < kItemCountKinds) bagSlotsOfKind_[static_cast<std::size_t>(k)] += by;
    };
    const auto put = [this, first, &tally](std::size_t slot, const BagSlot& value) {
        std::array<unsigned char, sizeof(BagSlot)> bytes{};
        binary::encodeRecord(std::span<unsigned char>(bytes), 0, value);
        image_.writeHeader(first + slot * layout::kBagSlotSize, bytes);
        tally(bagKinds_[slot], -1);
        tally(value.kind, 1);
        bagKinds_[slot] = value.kind;
    };
    // The slots are found in the column of kinds; the local span keeps the scan
    // free of reloads of the vector through this.
    const std::span<const std::int32_t> kinds(bagKinds_);
    const auto slotOf = [&kinds](auto at) { return static_cast<std::size_t>(at - kinds.begin()); };
    // Kinds outside 0..999 are not counted: every slot is looked at for them.
    const bool counted = kind >= 0 && kind < kItemCountKinds;
    int left = counted ? bagSlotsOfKind_[static_cast<std::size_t>(kind)] : 1;
    bool inBag = false;
    for (auto at = left > 0 ? std::find(kinds.begin(), kinds.end(), kind) : kinds.end();
         at != kinds.end(); at = std::find(at + 1, kinds.end(), kind)) {
        inBag = true;
        BagSlot value = binary::decodeRecord<BagSlot>(bag, slotOf(at) * layout::kBagSlotSize);
        if (n != 0) {
            value.count = n;
        } else {
            value = {layout::kEmptyBagKind, -1, 0};
        }
        put(slotOf(at), value);
        if (counted && --left == 0) break;
    }
    if (!inBag && n > 0) {
        const auto empty =
            std::find_if(kinds.begin(), kinds.end(), [](std::int32_t k) { return k < 0; });
        if (empty != kinds.end()) put(slotOf(empty), BagSlot{kind, -1, n});
    }
    image_.writeBagSlotCount();
}

int SaveEditing::SetKindCount(int kind, std::int32_t n, std::span<const int> refRows) {
    setBagQuantity(kind, n);
    // Asked of the catalogue once per kind, not once per unit.
    const bool stackable = derived_.stackableKind(kind);

    // The first n units in table order survive; the rest are marked and freed.
    std::int32_t missing = n;
    for (const int row : refRows) {
        if (missing > 0) {
            --missing;
            continue;
        }
        // A damaged save's reference may name an item of another kind: that item
        // stays, as if no item had the id.
        const int itemRow = derived_.idRow(tables_.field(kItemRefTable, row, field::kRefItemId));
        if (itemRow != SaveDerived::kNoRow) {
            const std::int32_t itemKind = tables_.field(kItemTable, itemRow, field::kItemKind);
            if (itemKind == kind) {
                freeItemRow(itemRow, stackable);
            } else if (itemKind < 0) {
                freeItemRow(itemRow, derived_.stackableKind(itemKind));
            }
        }
        tables_.setField(kItemRefTable, row, field::kRefKind, kMarked);
        ++refsMarked_;
        freeRefRows_.push_back(row);
    }

    for (; missing > 0; --missing) {
        const int made = createUnit(kind, stackable);
        if (made != 1) return made;
    }
    return 1;
}

void SaveEditing::freeItemRow(int row, bool stackable) {
    tables_.setField(kItemTable, row, field::kItemKind, kMarked);
    const auto at = static_cast<std::size_t>(row);
    if (at >= itemRowFreed_.size()) itemRowFreed_.resize(at + 1, false);
    if (itemRowFreed_[at]) return;
    if (!stackable) equipMayChange_ = true;
    itemRowFreed_[at] = true;
    freeItemRows_.push_back(row);
}

// One new unit of kind: a freed row (last freed first) keeps its id and place;
// otherwise a new id one above maxItemId. 1 made, or why not.
int SaveEditing::createUnit(int kind, bool stackable) {
    const bool reuseItem = !freeItemRows_.empty();
    if (!unitsFit_) {
        if (!reuseItem && derived_.maxItemId() == std::numeric_limits<std::int32_t>::max())
            return kNoItemIdLeft;
        if ((!reuseItem && !tables_.canAppend(kItemTable, 1)) ||
            (freeRefRows_.empty() && !tables_.canAppend(kItemRefTable, 1))) {
            return kTableFull;
        }
    }

    std::int32_t id = 0;
    if (reuseItem) {
        const int row = freeItemRows_.back();
        freeItemRows_.pop_back();
        id = tables_.field(kItemTable, row, field::kItemId);
        tables_.setFreshItemAt(row, id, kind);
    } else {
        id = derived_.maxItemId() + 1;
        tables_.appendFreshItem(id, kind);
    }
    if (!stackable) equipMayChange_ = true;
    if (!freeRefRows_.empty()) {
        const int row = freeRefRows_.back();
        freeRefRows_.pop_back();
        tables_.setItemRefAt(row, {kind, id});
        --refsMarked_;
    } else {
        tables_.appendItemRef({kind, id});
    }
    return 1;
}

// Drops the marked records of tables 1 and 3; the walk of table 1 starts at its
// first marked row, as the index knows it. The rows dropped from table 1.
std::vector<int> SaveEditing::CompactItems() {
    std::vector<int> dropped;
    if (tables_.markedItems() > 0) dropped = tables_.dropMarked(kItemTable);
    if (refsMarked_ > 0) tables_.dropMarked(kItemRefTable);
    return dropped;
}
