// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/list_texts.h"

#include <cstdint>

#include "catalogue/catalogue_kind.h"
#include "catalogue/entry_text.h"
#include "catalogue/game_catalogue.h"
#include "catalogue/script_text.h"
#include "edit/list_cell_number.h"
#include "edit/list_table.h"
#include "res/strings.h"
#include "save/save_file.h"
#include "save/save_layout.h"

namespace list_texts {
namespace {

// Item list layout: id, name (kItemNameColumn), slot count and soul, then one column per attribute
// slot from column 4. kItemColumns is the total, and every item cell is checked against it.
constexpr int kItemIdColumn = 0;
constexpr int kItemSlotCountColumn = 2;
constexpr int kItemSoulColumn = 3;
constexpr int kItemFirstAttributeColumn = 4;
constexpr int kItemColumns = kItemFirstAttributeColumn + view_layout::kItemListAttributeColumns;
// Attribute column 4+k reads attrSlots[k], so there may not be more columns than the record has
// slots.
static_assert(view_layout::kItemListAttributeColumns <= kAttributeSlots,
              "attribute columns show slots of the record only");

// The goods and soul lists share one layout: the name in kNameColumn (0) and their number
// (quantity or soul value) in column 1.
constexpr int kQuantityColumn = 1;

std::string soulName(const GameCatalogue& catalogue, std::int32_t soulId) {
    return entryText(catalogue, kKindSoul, soulId);
}

// "%s%d": the attribute text directly followed by the value.
std::string attributeCell(const GameCatalogue& catalogue, const AttributeSlot& slot) {
    // The slot's group and code form the same attributeKey the picker offers for an attribute. For
    // example, a text "X" with value 25 gives "X25", and with value -3 gives "X-3".
    return entryText(catalogue, kKindItemSkill, attributeKey(slot.attrGroup, slot.attrCode)) +
           cell_number::format(slot.attrValue);
}

}  // namespace

std::string itemCell(const SaveFile& save, const GameCatalogue& catalogue, int row, int column) {
    // Row and column are bounded before the list is touched, so out-of-range requests give an
    // empty text without reading the save.
    if (row < 0 || column < 0 || column >= kItemColumns) return {};
    if (row >= save.equipList().size()) return {};
    // The row's record is read in place and handed to itemRecordCell, so a save read piece by
    // piece shows the same texts as the open list.
    return itemRecordCell(save.equipList().ListAt(row).get(), catalogue, column);
}

std::string itemRecordCell(const CItem& item, const GameCatalogue& catalogue, int column) {
    switch (column) {
        case kItemIdColumn:
            return cell_number::format(item.id);
        case kItemNameColumn:
            return entryText(catalogue, kKindItem, item.kind);
        case kItemSlotCountColumn:
            return cell_number::format(item.slotCount);
        case kItemSoulColumn:
            // kNoSoul shows the built-in "no soul" text in the catalogue's loaded script instead
            // of looking up a soul name.
            return item.soulId == kNoSoul ? scriptText(catalogue.loadedScript(), strings::kNoSoul)
                                          : soulName(catalogue, item.soulId);
        default:
            break;
    }
    // Columns stop at slot 16 of 20, so a slot count beyond the record never reaches
    // past its slots; a negative one shows none.
    const int slot = column - kItemFirstAttributeColumn;
    // Columns 0 to 3 are all handled above, so a negative slot here means a negative column. For
    // example, column 6 is slot 2 and shows only when slotCount is at least 3.
    if (slot < 0 || column >= kItemColumns || slot >= item.slotCount) return {};
    return attributeCell(catalogue, item.attrSlots[static_cast<std::size_t>(slot)]);
}

std::string consumableCell(const SaveFile& save, const GameCatalogue& catalogue, int row,
                           int column) {
    // Negative rows and rows at or past itemList's size give an empty text; goodsCell then bounds
    // the column.
    if (row < 0 || row >= save.itemList().size()) return {};
    return goodsCell(save.itemList().ListAt(row), catalogue, column);
}

std::string goodsCell(const ItemCount& entry, const GameCatalogue& catalogue, int column) {
    // entry.x is the kind, looked up among the item texts, and entry.y is the quantity.
    if (column == kNameColumn) return entryText(catalogue, kKindItem, entry.x);
    if (column == kQuantityColumn) return cell_number::format(entry.y);
    return {};
}

std::string soulCell(const SaveFile& save, const GameCatalogue& catalogue, int row, int column) {
    // The row bound is the soul table's count as the save holds it.
    if (row < 0 || row >= save.TableCount(layout::kSoulTable)) return {};
    return soulRecordCell(save.soulAt(row), catalogue, column);
}

std::string soulRecordCell(const SoulEntry& soul, const GameCatalogue& catalogue, int column) {
    if (column == kNameColumn) return soulName(catalogue, soul.soulId);
    if (column == kQuantityColumn) return cell_number::format(soul.soulValue);
    return {};
}

std::string cellText(int listId, const SaveFile& save, const GameCatalogue& catalogue, int row,
                     int column) {
    // Every list-wide query goes through listWithId, so a new list needs only a row in kLists.
    const ListTable* list = listWithId(listId);
    return list != nullptr ? list->cell(save, catalogue, row, column) : std::string();
}

int nameColumnOf(int listId) {
    const ListTable* list = listWithId(listId);
    return list != nullptr ? list->nameColumn : -1;
}

std::vector<ColumnSpec> columnsOf(int listId, const AppState& state) {
    const ListTable* list = listWithId(listId);
    return list != nullptr ? list->columns(state) : std::vector<ColumnSpec>();
}

}  // namespace list_texts
