// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/save_derived.h"

#include <algorithm>
#include <array>

#include "catalogue/catalogue_kind.h"
#include "catalogue/game_catalogue.h"
#include "save/binary_access.h"

using layout::kRecordSize;

// itemList_ is bound to itemCounts_, and equipList_ to the save whose records it hands out. A null
// catalogue is kept as it is, and then every kind counts as not stackable.
SaveDerived::SaveDerived(SaveFile& save, const GameCatalogue* catalogue, SaveTables& tables)
    : catalogue_(catalogue), tables_(tables), itemList_(itemCounts_), equipList_(save) {}

void SaveDerived::BuildIdRowMap() { tables_.reindexItems(); }

void SaveDerived::CountKinds(ItemCountTable& counts) const {
    // Table 3's quantities are kept current with the table.
    const SaveTables::RefCounts& kept = tables_.refCounts();
    // Each entry pairs a kind with the quantity the tables keep for it, so no walk of table 3 is
    // needed.
    for (int i = 0; i < kItemCountKinds; ++i)
        counts[static_cast<std::size_t>(i)] = {i, kept.units[static_cast<std::size_t>(i)]};
}

bool SaveDerived::stackableIn(const GameCatalogue* catalogue, std::int32_t kind) {
    if (catalogue == nullptr) return false;
    // A kind the catalogue does not hold comes back as kAbsent, and so is treated as equipment.
    const int row = catalogue->rowOf(kKindItem, kind);
    return row != GameCatalogue::kAbsent && isStackableCategory(catalogue->item(row).category);
}

bool SaveDerived::listedAsGoods(const ItemData& item) {
    // Goods with ids past the count table have no quantity to show or edit.
    return isStackableCategory(item.category) && item.id >= 0 && item.id < kItemCountKinds;
}

SaveDerived::CatalogueStamp SaveDerived::catalogueStamp() const {
    const GameCatalogue* catalogue = catalogue_;
    // Without a catalogue the stamp is the default one; a list built without a catalogue therefore
    // matches only another stamp taken without a catalogue.
    if (catalogue == nullptr) return {};
    return {catalogue, catalogue->loadedVariant(), catalogue->loadedScript(),
            catalogue->count(kKindItem)};
}

// Saves hold many records of few kinds: each kind below kKnownKinds is looked up
// in the catalogue once per rebuild.
class SaveDerived::EquipFilter {
  public:
    // -1 marks a kind not yet asked; 0 or 1 is the catalogue's cached answer.
    explicit EquipFilter(const SaveDerived& derived) : derived_(derived) { known_.fill(-1); }

    bool stackable(std::int32_t kind) {
        // Negative or large kinds, such as marked records, are asked of the catalogue every time
        // instead of cached.
        if (kind < 0 || kind >= kKnownKinds) return derived_.stackableKind(kind);
        signed char& seen = known_[static_cast<std::size_t>(kind)];
        // For example, 500 records of kind 7 ask the catalogue once, and the other 499 read the
        // cached byte.
        if (seen < 0) seen = derived_.stackableKind(kind) ? 1 : 0;
        return seen == 1;
    }

  private:
    static constexpr std::int32_t kKnownKinds = 4096;
    const SaveDerived& derived_;
    std::array<signed char, kKnownKinds> known_;
};

void SaveDerived::rebuildEquipList() {
    equipList_.clear();
    EquipFilter filter(*this);
    // Walks every record of table 1 and lists the row of each record whose kind is not stackable;
    // without a catalogue, that is every row.
    binary::forEachRecord(tables_.records(layout::kItemTable), kRecordSize[layout::kItemTable],
                          [&](int row, const unsigned char* record) {
                              if (!filter.stackable(binary::loadWord(record + field::kItemKind)))
                                  equipList_.append(row);
                          });
    // Both stamps are taken after the build, so equipCurrent() holds until table 1 is written
    // again or the catalogue changes.
    equipBuiltAt_ = tables_.itemWrites();
    equipBuiltFrom_ = catalogueStamp();
}

// itemKinds[row] must be the kind of table 1's row; the overload of RebuildLists that takes kinds
// checks that the count matches before calling this.
void SaveDerived::rebuildEquipList(std::span<const std::int32_t> itemKinds) {
    EquipFilter filter(*this);
    equipList_.assignRows(static_cast<int>(itemKinds.size()), [&](int row) {
        return !filter.stackable(itemKinds[static_cast<std::size_t>(row)]);
    });
    equipBuiltAt_ = tables_.itemWrites();
    equipBuiltFrom_ = catalogueStamp();
}

void SaveDerived::rebuildGoodsList() {
    itemList_.clear();
    // Counts are refreshed even without a catalogue; the goods list is then left empty.
    CountKinds(itemCounts_);
    const GameCatalogue* catalogue = catalogue_;
    if (catalogue == nullptr) return;
    const int known = catalogue->count(kKindItem);
    // Goods appear in catalogue row order, by item id, not by kind order.
    for (int row = 0; row < known; ++row) {
        const ItemData& item = catalogue->item(row);
        if (listedAsGoods(item)) itemList_.append(item.id);
    }
}

void SaveDerived::clear() {
    itemCounts_ = {};
    itemList_.clear();
    equipList_.clear();
    // With no build stamp, equipCurrent() is false until the next rebuild.
    equipBuiltAt_.reset();
}

int SaveDerived::RebuildLists() {
    rebuildEquipList();
    rebuildGoodsList();
    // The equipment list is built first, then the counts and goods; the result is the number of
    // goods rows.
    return itemList_.size();
}

int SaveDerived::RebuildLists(std::span<const std::int32_t> itemKinds) {
    // If the kinds do not match the table, it falls back to reading every record.
    if (itemKinds.size() != static_cast<std::size_t>(tables_.TableCount(layout::kItemTable)))
        return RebuildLists();
    rebuildEquipList(itemKinds);
    rebuildGoodsList();
    return itemList_.size();
}

void SaveDerived::rebuildGoodsKeepingEquip() {
    rebuildGoodsList();
    // Only the write stamp moves; the catalogue stamp stays, so a catalogue change still makes the
    // list stale.
    equipBuiltAt_ = tables_.itemWrites();
}

bool SaveDerived::equipCurrent() const {
    return equipBuiltAt_ == tables_.itemWrites() && equipBuiltFrom_ == catalogueStamp();
}

void SaveDerived::equipRowsDropped(std::span<const int> dropped) {
    equipList_.rowsDropped(dropped);
    // The list's rows are shifted by the dropped rows first, and only then marked as current.
    equipBuiltAt_ = tables_.itemWrites();
}
