// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "catalogue/app_state.h"
#include "save/item_lists.h"
#include "save/save_tables.h"

class SaveFile;

// What follows from the tables and the catalogue and is never saved: the
// id-to-row map and the largest id of table 1, the quantities per kind of table
// 3, and the goods and equipment lists.
class SaveDerived {
  public:
    // Item ids 0..kIdMapSize-1 are mapped to their rows by an array; every other
    // id by an overflow map beside it.
    static constexpr int kIdMapSize = 262140;
    static constexpr std::int32_t kMaxItemId = kIdMapSize - 1;
    static constexpr int kNoRow = -1;

    // The equipment list hands out the save's records; the catalogue comes from
    // the state.
    SaveDerived(SaveFile& save, const AppState& state, const SaveTables& tables);

    void BuildIdRowMap();
    // One walk of table 1: maxItemId, and with mapIds the id map; the number of
    // records with a negative kind.
    int walkItems(bool mapIds);
    int idRow(std::int32_t id) const;
    std::int32_t maxItemId() const { return maxItemId_; }
    // A record appended at row with the id one above the largest.
    void mapNewItem(std::int32_t id, int row);

    void CountKinds(ItemCountTable& counts) const;
    // Whether the catalogue has kind as stackable goods; never without a catalogue.
    bool stackableKind(std::int32_t kind) const;

    int RebuildLists();
    // The same from the kinds of table 1's rows as the open took them, one per
    // row; kinds that do not match the table are not used.
    int RebuildLists(std::span<const std::int32_t> itemKinds);
    // itemCounts and itemList only, after an edit known to leave the equipment
    // list as a rebuild would make it.
    void rebuildGoodsKeepingEquip();
    // equipList holds what RebuildLists would build from table 1 and the
    // catalogue as they are now.
    bool equipCurrent() const;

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
    void setIdRow(std::int32_t id, int row);
    void rebuildEquipList();
    void rebuildEquipList(std::span<const std::int32_t> itemKinds);
    // Whether each kind is stackable goods, asked of the catalogue once per kind.
    class EquipFilter;
    void rebuildGoodsList();  // itemCounts and itemList

    const AppState& state_;
    const SaveTables& tables_;
    std::vector<int> idRowMap_;                           // empty until the first BuildIdRowMap
    std::unordered_map<std::int32_t, int> overflowRows_;  // ids outside idRowMap_
    std::int32_t maxItemId_ = 0;
    ItemCountTable itemCounts_{};
    SItemList itemList_;
    SEquipItemList equipList_;
    // The tables' itemWrites() and the catalogue equipList_ was built from; none
    // before the first build.
    std::optional<std::uint64_t> equipBuiltAt_;
    CatalogueStamp equipBuiltFrom_;
};
