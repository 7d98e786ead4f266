// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "save/item_index.h"
#include "save/item_lists.h"
#include "save/save_tables.h"

class GameCatalogue;
struct ItemData;

class SaveFile;

// What follows from the tables and the catalogue and is never saved: the
// id-to-row map and the largest id of table 1, the quantities per kind of table
// 3, and the goods and equipment lists.
class SaveDerived {
  public:
    // Item ids 0..kIdMapSize-1 are mapped to their rows by an array; every other
    // id by an overflow map beside it.
    static constexpr int kIdMapSize = ItemIndex::kMapSize;
    static constexpr std::int32_t kMaxItemId = ItemIndex::kMaxMappedId;
    static constexpr int kNoRow = ItemIndex::kNoRow;

    // The equipment list hands out the save's records; the lists are derived by the
    // catalogue's categories (none: every item counts as equipment).
    SaveDerived(SaveFile& save, const GameCatalogue* catalogue, SaveTables& tables);

    // The id map and the largest id live with the tables (SaveTables keeps them
    // current); this derives them again from table 1.
    void BuildIdRowMap();
    int idRow(std::int32_t id) const { return tables_.idRow(id); }
    std::int32_t maxItemId() const { return tables_.maxItemId(); }

    void CountKinds(ItemCountTable& counts) const;
    // Whether the catalogue has kind as stackable goods; never without a catalogue.
    bool stackableKind(std::int32_t kind) const { return stackableIn(catalogue_, kind); }
    static bool stackableIn(const GameCatalogue* catalogue, std::int32_t kind);
    // Whether a catalogue item has a row of the goods list: stackable, with an id
    // inside the item-count table.
    static bool listedAsGoods(const ItemData& item);

    int RebuildLists();
    // No list, no count: a save held in part derives nothing from the tables it
    // left in its file.
    void clear();
    // The same from the kinds of table 1's rows as the open took them, one per
    // row; kinds that do not match the table are not used.
    int RebuildLists(std::span<const std::int32_t> itemKinds);
    // itemCounts and itemList only, after an edit known to leave the equipment
    // list as a rebuild would make it.
    void rebuildGoodsKeepingEquip();
    // equipList holds what RebuildLists would build from table 1 and the
    // catalogue as they are now.
    bool equipCurrent() const;
    // After the rows dropped (in order) left table 1 and no other row went over
    // to or from the equipment: the list follows the rows up instead of being
    // built again.
    void equipRowsDropped(std::span<const int> dropped);

    SItemList& itemList() { return itemList_; }
    const SItemList& itemList() const { return itemList_; }
    const SEquipItemList& equipList() const { return equipList_; }
    const ItemCountTable& itemCounts() const { return itemCounts_; }

  private:
    // What an equipment list was built from besides table 1: a list built from
    // another catalogue, or another load of it, is not current.
    struct CatalogueStamp {
        const void* catalogue = nullptr;
        int variant = -1;
        int script = 0;
        int items = 0;
        bool operator==(const CatalogueStamp&) const = default;
    };
    CatalogueStamp catalogueStamp() const;
    void rebuildEquipList();
    void rebuildEquipList(std::span<const std::int32_t> itemKinds);
    // Whether each kind is stackable goods, asked of the catalogue once per kind.
    class EquipFilter;
    void rebuildGoodsList();  // itemCounts and itemList

    const GameCatalogue* catalogue_;
    SaveTables& tables_;
    ItemCountTable itemCounts_{};
    SItemList itemList_;
    SEquipItemList equipList_;
    // The tables' itemWrites() and the catalogue equipList_ was built from; none
    // before the first build.
    std::optional<std::uint64_t> equipBuiltAt_;
    CatalogueStamp equipBuiltFrom_;
};
