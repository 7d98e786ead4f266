// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "save/save_records.h"

class GameCatalogue;

// The rules of the item dialog over one CItem, edited in place; no widget. The
// dialog's boxes and attribute list show what this answers.
namespace item_dialog {

// One entry of the item box or the soul box.
struct Choice {
    std::string text;
    std::int32_t id = 0;
    bool operator==(const Choice&) const = default;
};

// One row of the attribute list: its label and the byte offset in the record of
// the attrValue its value column is bound to.
struct AttributeRow {
    std::string label;
    int valueOffset = 0;
    bool operator==(const AttributeRow&) const = default;
};

// The byte offset in a CItem of slot's attrValue, for binding list cells to the
// record; stated by the record itself.
static_assert(std::is_standard_layout_v<CItem>, "offsetof needs a standard-layout record");
static_assert(sizeof(CItem::attrSlots) == sizeof(AttributeSlot) * kAttributeSlots,
              "slots follow each other without padding");
constexpr int attrValueOffset(int slot) {
    return static_cast<int>(offsetof(CItem, attrSlots) +
                            sizeof(AttributeSlot) * static_cast<std::size_t>(slot) +
                            offsetof(AttributeSlot, attrValue));
}

// Equipment items (every category but the stackable ones), in catalogue order.
std::vector<Choice> itemChoices(const GameCatalogue& catalogue);
// "无" (-1) first, then every soul in catalogue order.
std::vector<Choice> soulChoices(const GameCatalogue& catalogue);

// The first index whose id matches, or -1.
int indexOfId(const std::vector<Choice>& choices, std::int32_t id);

// The number of slots the record really has: slotCount read from a damaged save
// may be negative or above the 20 slots a record holds.
int shownSlotCount(const CItem& item);

// Rows for the shown slots; labels are the attribute texts of their keys.
std::vector<AttributeRow> attributeRows(const GameCatalogue& catalogue, const CItem& item);

// Appends a slot from a picker key and number; false when the record is full.
bool addAttribute(CItem& item, std::int32_t key, std::int32_t number);

// Removes the slots of the given rows (ascending, as the list collects them),
// highest first; later slots move up and each freed last slot is zeroed. Rows
// outside the shown slots are ignored. Returns how many slots were removed.
int deleteAttributes(CItem& item, std::span<const int> rowsAscending);

// Rewrites one shown slot's key and value; false when the row is not shown.
bool modifyAttribute(CItem& item, int row, std::int32_t key, std::int32_t number);

// The key and value a slot offers the picker.
std::int32_t slotKey(const AttributeSlot& slot);

}  // namespace item_dialog
