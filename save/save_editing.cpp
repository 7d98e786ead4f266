#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>

#include "save/binary_access.h"
#include "save/save_file.h"

using layout::kItemRefTable;
using layout::kItemTable;

namespace {

constexpr std::int32_t kMarked = -1;
constexpr std::size_t kBagKind = offsetof(BagSlot, kind);

}  // namespace

std::int32_t SaveFile::clampQuantity(std::int64_t quantity) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(quantity, 0, kMaxQuantity));
}

int SaveFile::AddItem(const CItem& record) {
    if (!loaded_) return 0;
    std::int32_t largest = 0;
    binary::forEachRecord(records(kItemTable), layout::kRecordSize[kItemTable],
                          [&largest](int, const unsigned char* record) {
                              largest =
                                  std::max(largest, binary::loadWord(record + field::kItemId));
                          });
    if (largest == std::numeric_limits<std::int32_t>::max()) return kNoItemIdLeft;
    if (!canAppend(kItemTable, 1) || !canAppend(kItemRefTable, 1)) return kTableFull;
    const std::int32_t id = largest + 1;

    CItem item = record;
    item.id = id;
    appendItem(item);

    for (int slot = 0; slot < layout::kBagEditableSlots; ++slot) {
        if (bagSlot(slot).kind == layout::kEmptyBagKind) {
            setBagSlot(slot, {item.kind, id, 1});
            break;
        }
    }
    writeBagSlotCount();

    appendItemRef({item.kind, id});
    RebuildLists();
    return 1;
}

int SaveFile::ApplyItemCounts() {
    if (!loaded_) return 0;
    const bool equipWasCurrent = equipCurrent_ && equipBuiltFrom_ == catalogueStamp();
    freeItemRows_.clear();
    freeRefRows_.clear();
    itemRowFreed_.assign(static_cast<std::size_t>(TableCount(kItemTable)), false);
    equipMayChange_ = false;

    // Quantities before the edit, and how many references are marked already.
    const std::span<const unsigned char> refTable = records(kItemRefTable);
    const std::size_t refSize = layout::kRecordSize[kItemRefTable];
    std::vector<int> start(kItemCountKinds + 1, 0);
    refsMarked_ = 0;
    binary::forEachRecord(refTable, refSize, [&](int, const unsigned char* record) {
        const std::int32_t kind = binary::loadWord(record + field::kRefKind);
        if (kind >= 0 && kind < kItemCountKinds) {
            ++start[static_cast<std::size_t>(kind) + 1];
        } else if (kind < 0) {
            ++refsMarked_;
        }
    });
    ItemCountTable before{};
    for (int k = 0; k < kItemCountKinds; ++k)
        before[static_cast<std::size_t>(k)] = {k, start[static_cast<std::size_t>(k) + 1]};

    // The kinds that change, in list order. The catalogue holds each item id once,
    // so each kind has one entry here.
    struct Step {
        int kind;
        std::int32_t wanted;
    };
    std::vector<Step> steps;
    std::int64_t raised = 0;  // new units at most; fewer when freed rows are reused
    bool lowered = false;
    std::array<bool, kItemCountKinds> done{};
    for (int i = 0; i < itemList_.size(); ++i) {
        const int kind = itemList_.kindAt(i);
        const std::int32_t wanted = clampQuantity(itemList_.ListAt(i).y);
        if (done[static_cast<std::size_t>(kind)]) continue;
        done[static_cast<std::size_t>(kind)] = true;
        const std::int32_t had = before[static_cast<std::size_t>(kind)].y;
        if (wanted == had) continue;
        steps.push_back({kind, wanted});
        raised += std::max<std::int64_t>(0, static_cast<std::int64_t>(wanted) - had);
        lowered = lowered || wanted < had;
    }

    // One walk of table 1 for maxItemId and the records marked already; only a
    // lowered quantity looks items up by id, so only then is the map built.
    itemsMarked_ = walkItems(lowered);

    // Table 3's rows of each kind, in row order. Within one apply a kind's rows
    // change only during its own step (marking, or reuse of rows freed by an
    // earlier kind for the kind being raised), so these lists are exactly what a
    // walk of table 3 would find when the kind's turn comes.
    for (int k = 0; k < kItemCountKinds; ++k) start[k + 1] += start[k];
    std::vector<int> rowsByKind;
    if (!steps.empty()) {
        rowsByKind.resize(static_cast<std::size_t>(start[kItemCountKinds]));
        std::vector<int> fill(start.begin(), start.end() - 1);
        binary::forEachRecord(refTable, refSize, [&](int row, const unsigned char* record) {
            const std::int32_t kind = binary::loadWord(record + field::kRefKind);
            if (kind >= 0 && kind < kItemCountKinds)
                rowsByKind[static_cast<std::size_t>(fill[static_cast<std::size_t>(kind)]++)] = row;
        });
    }

    // Only when the new units might not all fit is the old state kept, so that a
    // change that does not fit leaves the save as it was.
    struct Kept {
        ByteBuffer header;
        Table items;
        Table refs;
    };
    std::optional<Kept> kept;
    const std::int64_t idsLeft =
        std::numeric_limits<std::int32_t>::max() - static_cast<std::int64_t>(maxItemId_);
    const int units =
        static_cast<int>(std::min<std::int64_t>(raised, std::numeric_limits<int>::max()));
    const bool mayNotFit =
        raised > idsLeft || !canAppend(kItemTable, units) || !canAppend(kItemRefTable, units);
    if (mayNotFit) kept = Kept{header_, tables_[kItemTable], tables_[kItemRefTable]};

    int result = 1;
    for (const Step& step : steps) {
        const auto first = static_cast<std::size_t>(start[static_cast<std::size_t>(step.kind)]);
        const auto last = static_cast<std::size_t>(start[static_cast<std::size_t>(step.kind) + 1]);
        result = SetKindCount(step.kind, step.wanted,
                              std::span<const int>(rowsByKind).subspan(first, last - first));
        if (result != 1) break;
    }

    if (result == 1) {
        // Compaction moves rows of table 1 only when some are marked; with none
        // moved and none gone over to or from the equipment, the equipment list
        // still holds what a rebuild would make.
        const bool itemsMove = itemsMarked_ > 0;
        CompactItems(itemsMove, refsMarked_ > 0);
        if (itemsMove || equipMayChange_ || !equipWasCurrent) {
            RebuildLists();
        } else {
            rebuildGoodsList();
            equipCurrent_ = true;
        }
    } else {
        if (kept) {
            header_ = std::move(kept->header);
            tables_[kItemTable] = std::move(kept->items);
            tables_[kItemRefTable] = std::move(kept->refs);
        }
        RebuildLists();
    }
    freeItemRows_.clear();
    freeRefRows_.clear();
    itemRowFreed_.clear();
    return result;
}

// Bag step of SetKindCount: every slot of kind among 0..997 gets count n (or
// is emptied for 0); with none, n > 0 takes the first slot of negative kind.
void SaveFile::setBagQuantity(int kind, std::int32_t n) {
    // The editable slots checked once: this runs for every changed kind.
    const std::size_t first = layout::bagSlotOffset(shifts_, 0);
    const std::size_t length = layout::kBagSlotSize * layout::kBagEditableSlots;
    if (!binary::fits(header_.size(), first, length)) throw std::out_of_range("bag slots");
    const std::span<unsigned char> bag = std::span<unsigned char>(header_).subspan(first, length);
    const auto kindAt = [&bag](std::size_t at) {
        return binary::loadWord(bag.data() + at + kBagKind);
    };
    bool inBag = false;
    for (std::size_t at = 0; at < length; at += layout::kBagSlotSize) {
        if (kindAt(at) != kind) continue;
        inBag = true;
        BagSlot value = binary::decodeRecord<BagSlot>(bag, at);
        if (n != 0) {
            value.count = n;
        } else {
            value = {layout::kEmptyBagKind, -1, 0};
        }
        binary::encodeRecord(bag, at, value);
    }
    if (!inBag && n > 0) {
        for (std::size_t at = 0; at < length; at += layout::kBagSlotSize) {
            if (kindAt(at) < 0) {
                binary::encodeRecord(bag, at, BagSlot{kind, -1, n});
                break;
            }
        }
    }
    writeBagSlotCount();
}

int SaveFile::SetKindCount(int kind, std::int32_t n, std::span<const int> refRows) {
    setBagQuantity(kind, n);

    // The first n units in table order survive; the rest are marked and freed.
    std::int32_t missing = n;
    for (const int row : refRows) {
        if (missing > 0) {
            --missing;
            continue;
        }
        // A damaged save's reference may name an item of another kind: that item
        // stays, as if no item had the id.
        const int itemRow = idRow(field(kItemRefTable, row, field::kRefItemId));
        if (itemRow != kNoRow) {
            const std::int32_t itemKind = field(kItemTable, itemRow, field::kItemKind);
            if (itemKind == kind || itemKind < 0) freeItemRow(itemRow);
        }
        setField(kItemRefTable, row, field::kRefKind, kMarked);
        ++refsMarked_;
        freeRefRows_.push_back(row);
    }

    for (; missing > 0; --missing) {
        const int made = createUnit(kind);
        if (made != 1) return made;
    }
    return 1;
}

void SaveFile::freeItemRow(int row) {
    const std::int32_t kind = field(kItemTable, row, field::kItemKind);
    setField(kItemTable, row, field::kItemKind, kMarked);
    if (kind >= 0) ++itemsMarked_;
    const auto at = static_cast<std::size_t>(row);
    if (at >= itemRowFreed_.size()) itemRowFreed_.resize(at + 1, false);
    if (itemRowFreed_[at]) return;
    if (!stackableKind(kind)) equipMayChange_ = true;
    itemRowFreed_[at] = true;
    freeItemRows_.push_back(row);
}

// One new unit of kind: a freed row (last freed first) keeps its id and place;
// otherwise a new id one above maxItemId. 1 made, or why not.
int SaveFile::createUnit(int kind) {
    const bool reuseItem = !freeItemRows_.empty();
    if (!reuseItem && maxItemId_ == std::numeric_limits<std::int32_t>::max()) return kNoItemIdLeft;
    if ((!reuseItem && !canAppend(kItemTable, 1)) ||
        (freeRefRows_.empty() && !canAppend(kItemRefTable, 1))) {
        return kTableFull;
    }

    std::int32_t id = 0;
    if (reuseItem) {
        const int row = freeItemRows_.back();
        freeItemRows_.pop_back();
        id = field(kItemTable, row, field::kItemId);
        setItemAt(row, CItem::fresh(id, kind));
        --itemsMarked_;
    } else {
        id = maxItemId_ + 1;
        const int row = appendItem(CItem::fresh(id, kind)) - 1;
        maxItemId_ = id;
        setIdRow(id, row);
    }
    if (!stackableKind(kind)) equipMayChange_ = true;
    if (!freeRefRows_.empty()) {
        const int row = freeRefRows_.back();
        freeRefRows_.pop_back();
        setItemRefAt(row, {kind, id});
        --refsMarked_;
    } else {
        appendItemRef({kind, id});
    }
    return 1;
}

void SaveFile::CompactItems(bool items, bool refs) {
    for (const int t : {kItemTable, kItemRefTable}) {
        if (!(t == kItemTable ? items : refs)) continue;
        const std::size_t size = layout::kRecordSize[t];
        const std::size_t kindField = t == kItemTable ? field::kItemKind : field::kRefKind;
        const std::span<unsigned char> block = records(t);
        unsigned char* base = block.data();
        std::size_t kept = 0;
        binary::forEachRecord(block, size, [&](int row, const unsigned char* record) {
            if (binary::loadWord(record + kindField) < 0) return;
            const auto at = static_cast<std::size_t>(row);
            if (kept != at) std::memmove(base + kept * size, record, size);
            ++kept;
        });
        setTableCount(t, static_cast<int>(kept));
    }
}
