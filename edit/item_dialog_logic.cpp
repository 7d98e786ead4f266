// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/item_dialog_logic.h"

#include <algorithm>

#include "catalogue/catalogue_kind.h"
#include "catalogue/entry_text.h"
#include "catalogue/game_catalogue.h"
#include "catalogue/script_text.h"
#include "edit/picker_logic.h"
#include "res/strings.h"

namespace item_dialog {

std::vector<Choice> itemChoices(const GameCatalogue& catalogue) {
    std::vector<Choice> out;
    for (int row = 0; row < catalogue.count(kKindItem); ++row) {
        const ItemData& item = catalogue.item(row);
        // Only catalogue items outside the stackable categories are offered.
        if (!isStackableCategory(item.category)) out.push_back({item.name, item.id});
    }
    return out;
}

std::vector<Choice> soulChoices(const GameCatalogue& catalogue) {
    std::vector<Choice> out;
    // The first choice is the no-soul entry with id kNoSoul, labelled in the catalogue's loaded
    // script, so each soul's choice index is its catalogue row plus one.
    out.push_back({scriptText(catalogue.loadedScript(), strings::kNoSoul), kNoSoul});
    for (int row = 0; row < catalogue.count(kKindSoul); ++row) {
        const SoulData& soul = catalogue.soul(row);
        out.push_back({soul.name, soul.id});
    }
    return out;
}

int indexOfId(const std::vector<Choice>& choices, std::int32_t id) {
    const auto it =
        std::find_if(choices.begin(), choices.end(), [id](const Choice& c) { return c.id == id; });
    // The index of the first choice with the id, or -1 when none has it.
    return it == choices.end() ? -1 : static_cast<int>(it - choices.begin());
}

// slotCount as read may be damaged; clamping it to 0..kAttributeSlots keeps every loop over
// attrSlots in range.
int shownSlotCount(const CItem& item) { return std::clamp(item.slotCount, 0, kAttributeSlots); }

std::int32_t slotKey(const AttributeSlot& slot) {
    // The slot's group and code joined into one key, the form entryText and setSlot take.
    return attributeKey(slot.attrGroup, slot.attrCode);
}

std::vector<AttributeRow> attributeRows(const GameCatalogue& catalogue, const CItem& item) {
    std::vector<AttributeRow> rows;
    const int shown = shownSlotCount(item);
    rows.reserve(static_cast<std::size_t>(shown));
    // Each row is labelled by the item-skill entry for the slot's key and bound to that slot's
    // value word from attrValueOffset.
    for (int k = 0; k < shown; ++k) {
        rows.push_back(
            {entryText(catalogue, kKindItemSkill, slotKey(item.attrSlots[k])), attrValueOffset(k)});
    }
    return rows;
}

namespace {

void setSlot(AttributeSlot& slot, std::int32_t key, std::int32_t number) {
    slot.attrGroup = attributeType(key);
    slot.attrCode = attributeId(key);
    slot.attrValue = number;
}

}  // namespace

bool addAttribute(CItem& item, std::int32_t key, std::int32_t number) {
    // A damaged count is taken as the slots shown, so the new slot follows them.
    const int n = shownSlotCount(item);
    // With every slot used nothing changes and false is answered.
    if (n >= kAttributeSlots) return false;
    setSlot(item.attrSlots[n], key, number);
    // The count is rewritten from the shown count, so a damaged count is replaced by a sound one.
    item.slotCount = n + 1;
    return true;
}

int deleteAttributes(CItem& item, std::span<const int> rowsAscending) {
    int n = shownSlotCount(item);
    int removed = 0;
    int previous = -1;
    // Walking from the highest row down keeps the lower rows' indices valid while later slots
    // shift left; previous skips a row given twice in a row.
    for (auto it = rowsAscending.rbegin(); it != rowsAscending.rend(); ++it) {
        const int row = *it;
        if (row < 0 || row >= n || row == previous) continue;
        previous = row;
        // The slots after row move down by one and the freed last slot is reset: with 3 slots,
        // deleting row 0 moves slots 1 and 2 to 0 and 1 and clears slot 2.
        std::copy(item.attrSlots.begin() + row + 1, item.attrSlots.begin() + n,
                  item.attrSlots.begin() + row);
        --n;
        item.attrSlots[n] = AttributeSlot{};
        ++removed;
    }
    // The count is written only when something was removed, so with no valid rows a damaged count
    // is left as it was.
    if (removed > 0) item.slotCount = n;
    return removed;
}

bool modifyAttribute(CItem& item, int row, std::int32_t key, std::int32_t number) {
    // Only a shown slot can be changed; slotCount stays as it is.
    if (row < 0 || row >= shownSlotCount(item)) return false;
    setSlot(item.attrSlots[row], key, number);
    return true;
}

}  // namespace item_dialog
