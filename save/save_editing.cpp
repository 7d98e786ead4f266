#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "save/binary_access.h"
#include "save/save_file.h"

using layout::kItemRefTable;
using layout::kItemTable;

namespace {

constexpr std::int32_t kMarked = -1;

}  // namespace

std::int32_t SaveFile::clampQuantity(std::int64_t quantity) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(quantity, 0, kMaxQuantity));
}

int SaveFile::AddItem(const CItem& record) {
    if (!loaded_) return 0;
    std::int32_t largest = 0;
    const int items = TableCount(kItemTable);
    for (int row = 0; row < items; ++row)
        largest = std::max(largest, field(kItemTable, row, field::kItemId));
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
    BuildIdRowMap();
    ItemCountTable before{};
    CountKinds(before);
    freeItemRows_.clear();
    freeRefRows_.clear();
    itemRowFreed_.assign(static_cast<std::size_t>(TableCount(kItemTable)), false);

    // Table 3's rows of each kind, in row order, found in one pass. Within one
    // apply a kind's rows change only during its own step (marking, or reuse of
    // rows freed by an earlier kind for the kind being raised), so these lists
    // are exactly what a walk of table 3 would find when the kind's turn comes.
    const int refs = TableCount(kItemRefTable);
    std::vector<int> start(kItemCountKinds + 1, 0);
    for (int row = 0; row < refs; ++row) {
        const std::int32_t kind = field(kItemRefTable, row, field::kRefKind);
        if (kind >= 0 && kind < kItemCountKinds) ++start[static_cast<std::size_t>(kind) + 1];
    }
    for (int k = 0; k < kItemCountKinds; ++k) start[k + 1] += start[k];
    std::vector<int> rowsByKind(static_cast<std::size_t>(start[kItemCountKinds]));
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (int row = 0; row < refs; ++row) {
        const std::int32_t kind = field(kItemRefTable, row, field::kRefKind);
        if (kind >= 0 && kind < kItemCountKinds)
            rowsByKind[static_cast<std::size_t>(fill[static_cast<std::size_t>(kind)]++)] = row;
    }

    // The kinds that change, in list order. The catalogue holds each item id once,
    // so each kind has one entry here.
    struct Step {
        int kind;
        std::int32_t wanted;
    };
    std::vector<Step> steps;
    std::int64_t raised = 0;  // new units at most; fewer when freed rows are reused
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
    }

    // Only when the new units might not all fit is the old state kept, so that a
    // change that does not fit leaves the save as it was.
    struct Kept {
        std::vector<unsigned char> header;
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
        CompactItems();
    } else if (kept) {
        header_ = std::move(kept->header);
        tables_[kItemTable] = std::move(kept->items);
        tables_[kItemRefTable] = std::move(kept->refs);
    }
    RebuildLists();
    freeItemRows_.clear();
    freeRefRows_.clear();
    itemRowFreed_.clear();
    return result;
}

// Bag step of SetKindCount: every slot of kind among 0..997 gets count n (or
// is emptied for 0); with none, n > 0 takes the first slot of negative kind.
void SaveFile::setBagQuantity(int kind, std::int32_t n) {
    bool inBag = false;
    for (int slot = 0; slot < layout::kBagEditableSlots; ++slot) {
        BagSlot value = bagSlot(slot);
        if (value.kind != kind) continue;
        inBag = true;
        if (n != 0) {
            value.count = n;
        } else {
            value = {layout::kEmptyBagKind, -1, 0};
        }
        setBagSlot(slot, value);
    }
    if (!inBag && n > 0) {
        for (int slot = 0; slot < layout::kBagEditableSlots; ++slot) {
            if (bagSlot(slot).kind < 0) {
                setBagSlot(slot, {kind, -1, n});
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
        freeRefRows_.push_back(row);
    }

    for (; missing > 0; --missing) {
        const int made = createUnit(kind);
        if (made != 1) return made;
    }
    return 1;
}

void SaveFile::freeItemRow(int row) {
    setField(kItemTable, row, field::kItemKind, kMarked);
    const auto at = static_cast<std::size_t>(row);
    if (at >= itemRowFreed_.size()) itemRowFreed_.resize(at + 1, false);
    if (itemRowFreed_[at]) return;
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
    } else {
        id = maxItemId_ + 1;
        const int row = appendItem(CItem::fresh(id, kind)) - 1;
        maxItemId_ = id;
        setIdRow(id, row);
    }
    if (!freeRefRows_.empty()) {
        const int row = freeRefRows_.back();
        freeRefRows_.pop_back();
        setItemRefAt(row, {kind, id});
    } else {
        appendItemRef({kind, id});
    }
    return 1;
}

void SaveFile::CompactItems() {
    for (const int t : {kItemTable, kItemRefTable}) {
        const int count = TableCount(t);
        const std::size_t size = layout::kRecordSize[t];
        unsigned char* base = tables_[t].bytes.data();
        int kept = 0;
        const std::size_t kindField = t == kItemTable ? field::kItemKind : field::kRefKind;
        for (int row = 0; row < count; ++row) {
            if (field(t, row, kindField) < 0) continue;
            if (kept != row)
                std::memmove(base + static_cast<std::size_t>(kept) * size,
                             base + static_cast<std::size_t>(row) * size, size);
            ++kept;
        }
        setTableCount(t, kept);
    }
}
