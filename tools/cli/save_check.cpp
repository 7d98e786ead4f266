// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/save_check.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "catalogue/catalogue_kind.h"
#include "catalogue/game_catalogue.h"
#include "save/save_file.h"
#include "save/save_layout.h"
#include "save/save_records.h"

namespace {

using Problems = std::vector<std::string>;

std::string str(std::int64_t n) { return std::to_string(n); }

void checkItemsAndRefs(const SaveFile& save, Problems& problems) {
    struct Item {
        int row;
        std::int32_t kind;
        int refs = 0;
    };
    std::map<std::int32_t, Item> items;
    const int itemCount = save.TableCount(layout::kItemTable);
    for (int row = 0; row < itemCount; ++row) {
        const CItem item = save.itemAt(row);
        if (item.kind < 0) {
            problems.push_back("CItem row " + str(row) + " (id " + str(item.id) +
                               ") has a negative kind " + str(item.kind));
        }
        const auto [at, added] = items.emplace(item.id, Item{row, item.kind});
        if (!added) {
            problems.push_back("CItem id " + str(item.id) + " is in rows " + str(at->second.row) +
                               " and " + str(row));
        }
    }

    const int refCount = save.TableCount(layout::kItemRefTable);
    for (int row = 0; row < refCount; ++row) {
        const ItemRef ref = save.itemRefAt(row);
        const std::string what = "ItemRef row " + str(row) + " (kind " + str(ref.kind) +
                                 ", item id " + str(ref.itemId) + ")";
        if (ref.kind < 0) problems.push_back(what + " has a negative kind");
        const auto item = items.find(ref.itemId);
        if (item == items.end()) {
            problems.push_back(what + " names no CItem");
            continue;
        }
        if (++item->second.refs == 2)
            problems.push_back(what + " is a second reference to its CItem");
        if (item->second.kind != ref.kind) {
            problems.push_back(what + " differs from the kind " + str(item->second.kind) +
                               " of its CItem");
        }
    }
    for (const auto& [id, item] : items) {
        if (item.refs == 0) {
            problems.push_back("CItem row " + str(item.row) + " (id " + str(id) + ", kind " +
                               str(item.kind) + ") has no ItemRef");
        }
    }
}

void checkBagQuantities(const SaveFile& save, Problems& problems) {
    struct Quantity {
        std::int64_t inBag = 0;
        std::int64_t refs = 0;
    };
    std::map<std::int32_t, Quantity> kinds;
    for (int slot = 0; slot < layout::kBagSlots; ++slot) {
        const BagSlot bag = save.bagSlot(slot);
        if (bag.kind >= 0) kinds[bag.kind].inBag += bag.count;
    }
    const int refCount = save.TableCount(layout::kItemRefTable);
    for (int row = 0; row < refCount; ++row) {
        const ItemRef ref = save.itemRefAt(row);
        if (ref.kind >= 0) ++kinds[ref.kind].refs;
    }
    for (const auto& [kind, quantity] : kinds) {
        if (quantity.inBag == quantity.refs) continue;
        problems.push_back("kind " + str(kind) + ": the bag holds " + str(quantity.inBag) + ", " +
                           str(quantity.refs) + " ItemRefs");
    }
}

void checkCount(const SaveFile& save, std::size_t offset, std::int64_t most, const char* what,
                Problems& problems) {
    const auto count = save.headerInt(offset);
    if (!count) {
        problems.push_back(std::string(what) + " lies outside the header");
    } else if (*count < 0 || *count > most) {
        problems.push_back(std::string(what) + " " + str(*count) + " is outside 0.." + str(most));
    }
}

void checkHeaderCounts(const SaveFile& save, Problems& problems) {
    const layout::Shifts s = save.shifts();
    checkCount(save, layout::skillCountOffset(s), layout::maxSkills(save.variant()), "skill count",
               problems);
    checkCount(save, layout::equipSkillCountOffset(s), layout::kEquipSkillSlots,
               "equip-skill count", problems);
    checkCount(save, layout::bagSlotCountOffset(s), layout::kBagSlots, "bag slot count", problems);
}

void checkAttributeSlotCounts(const SaveFile& save, Problems& problems) {
    const int itemCount = save.TableCount(layout::kItemTable);
    for (int row = 0; row < itemCount; ++row) {
        const CItem item = save.itemAt(row);
        if (item.slotCount < 0 || item.slotCount > kAttributeSlots) {
            problems.push_back("CItem row " + str(row) + " (id " + str(item.id) +
                               ") has an attribute slot count " + str(item.slotCount) +
                               " outside 0.." + str(kAttributeSlots));
        }
    }
}

void checkBagAndSoulIds(const SaveFile& save, const GameCatalogue& catalogue, Problems& problems) {
    std::set<std::int32_t> itemIds;
    const int itemCount = save.TableCount(layout::kItemTable);
    for (int row = 0; row < itemCount; ++row) itemIds.insert(save.itemAt(row).id);
    const bool knowsItems = catalogue.count(kKindItem) > 0;
    for (int slot = 0; slot < layout::kBagSlots; ++slot) {
        const BagSlot bag = save.bagSlot(slot);
        if (bag.kind < 0) continue;
        const std::string what = "bag slot " + str(slot) + " (kind " + str(bag.kind) + ")";
        if (bag.itemId >= 0 && !itemIds.contains(bag.itemId))
            problems.push_back(what + " names item id " + str(bag.itemId) + ", which no CItem has");
        if (knowsItems && catalogue.rowOf(kKindItem, bag.kind) == GameCatalogue::kAbsent)
            problems.push_back(what + " is no item of the catalogue");
    }
    if (catalogue.count(kKindSoul) == 0) return;
    const int soulCount = save.TableCount(layout::kSoulTable);
    for (int row = 0; row < soulCount; ++row) {
        const SoulEntry soul = save.soulAt(row);
        if (catalogue.rowOf(kKindSoul, soul.soulId) == GameCatalogue::kAbsent)
            problems.push_back("soul row " + str(row) + " has the id " + str(soul.soulId) +
                               ", which is no soul of the catalogue");
    }
}

}  // namespace

SaveProblems checkSave(const SaveFile& save, const GameCatalogue& catalogue) {
    SaveProblems problems;
    if (!save.hasHeader()) return problems;
    checkItemsAndRefs(save, problems.tables);
    checkBagQuantities(save, problems.tables);
    checkAttributeSlotCounts(save, problems.tables);
    checkBagAndSoulIds(save, catalogue, problems.tables);
    checkHeaderCounts(save, problems.header);
    return problems;
}
