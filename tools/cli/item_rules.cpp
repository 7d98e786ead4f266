// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/item_rules.h"

#include "catalogue/catalogue_kind.h"
#include "catalogue/catalogue_limits.h"
#include "catalogue/entry_text.h"
#include "catalogue/game_catalogue.h"
#include "edit/item_dialog_logic.h"
#include "save/save_file.h"

namespace item_rules {
namespace {

// For example "item 12 (" followed by the catalogue's text for that kind and ")".
std::string named(const GameCatalogue& catalogue, std::int32_t kind) {
    return "item " + std::to_string(kind) + " (" + entryText(catalogue, kKindItem, kind) + ")";
}

}  // namespace

std::string kindRefusal(const GameCatalogue& catalogue, std::int32_t kind) {
    // Accepted only when it is among the item dialog's choices. Otherwise an id the catalogue
    // lacks is called unknown, and any other id is refused as stackable goods.
    if (item_dialog::indexOfId(item_dialog::itemChoices(catalogue), kind) >= 0) return {};
    if (catalogue.rowOf(kKindItem, kind) == GameCatalogue::kAbsent)
        return "unknown item id " + std::to_string(kind);
    return named(catalogue, kind) + " is stackable goods; give its quantity with count";
}

std::string itemSoulRefusal(const GameCatalogue& catalogue, std::int32_t soul) {
    // Checked against the soul box's own choices, not the catalogue.
    if (item_dialog::indexOfId(item_dialog::soulChoices(catalogue), soul) >= 0) return {};
    return "unknown soul id " + std::to_string(soul);
}

std::string soulRefusal(const GameCatalogue& catalogue, std::int32_t soul) {
    // The soul list accepts any soul the catalogue has a row for.
    if (catalogue.rowOf(kKindSoul, soul) != GameCatalogue::kAbsent) return {};
    return "unknown soul id " + std::to_string(soul);
}

std::string attributeRefusal(const GameCatalogue& catalogue, std::int32_t type, std::int32_t id) {
    // Only attributes the catalogue lists, as the picker offers no others.
    if (type >= 0 && type < catalogue_limits::kItemSkillTypes &&
        catalogue.rowOf(kKindItemSkill + type, id) != GameCatalogue::kAbsent) {
        return {};
    }
    return "unknown attribute " + std::to_string(type) + ":" + std::to_string(id);
}

int goodsEntry(const SaveFile& save, const GameCatalogue& catalogue, std::int32_t kind,
               std::string& refusal) {
    const SItemList& goods = save.itemList();
    // The first itemList entry holding the kind wins.
    for (int i = 0; i < goods.size(); ++i) {
        if (goods.kindAt(i) == kind) return i;
    }
    // With no entry, the refusal tells three cases apart: an id the catalogue lacks, stackable
    // goods whose id lies beyond the kinds the save keeps quantities for, and an item that is not
    // stackable.
    const int row = catalogue.rowOf(kKindItem, kind);
    if (row == GameCatalogue::kAbsent) {
        refusal = "unknown item id " + std::to_string(kind);
    } else if (isStackableCategory(catalogue.item(row).category)) {
        refusal = named(catalogue, kind) +
                  " is stackable goods, but the save keeps quantities for ids 0.." +
                  std::to_string(kItemCountKinds - 1) + " only";
    } else {
        refusal = named(catalogue, kind) + " is not stackable goods";
    }
    return -1;
}

}  // namespace item_rules
