// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/list_table.h"

#include <array>
#include <iterator>

#include "catalogue/numbered_text.h"
#include "edit/app_state.h"
#include "res/ids.h"
#include "res/strings.h"
#include "res/view_layout.h"
#include "save/save_file.h"
#include "save/save_layout.h"

namespace {

using list_texts::ColumnSpec;

// Turns a view_layout table of titles and widths into column specs, each title converted to the
// state's script. Room is reserved for the item list's numbered attribute columns that itemColumns
// appends.
template <typename Table>
std::vector<ColumnSpec> fixedColumns(const AppState& state, const Table& table) {
    std::vector<ColumnSpec> columns;
    columns.reserve(std::size(table) + view_layout::kItemListAttributeColumns);
    for (const view_layout::Column& column : table)
        columns.push_back({scriptText(state, column.title), column.width});
    return columns;
}

std::vector<ColumnSpec> itemColumns(const AppState& state) {
    std::vector<ColumnSpec> columns = fixedColumns(state, view_layout::kItemListFixedColumns);
    // The pattern is converted first and numbered afterwards.
    const std::string pattern = scriptText(state, strings::kColumnAttributeFormat);
    // One attribute column per n from 1 to kItemListAttributeColumns, all of one width. The
    // numbering goes into the already converted pattern.
    for (int n = 1; n <= view_layout::kItemListAttributeColumns; ++n)
        columns.push_back({numberedText(pattern, {n}), view_layout::kItemListAttributeWidth});
    return columns;
}

std::vector<ColumnSpec> consumableColumns(const AppState& state) {
    return fixedColumns(state, view_layout::kConsumableListColumns);
}

std::vector<ColumnSpec> soulColumns(const AppState& state) {
    return fixedColumns(state, view_layout::kSoulListColumns);
}

// Row counts come from the save as it is now. Equipment and goods use their lists' sizes, and
// souls use the soul table's count.
int equipmentRows(const SaveFile& save) { return save.equipList().size(); }
int goodsRows(const SaveFile& save) { return save.itemList().size(); }
int soulRows(const SaveFile& save) { return save.TableCount(layout::kSoulTable); }

// Each row ties a control id to its part, row count, columns, cell reader and name column. The
// array's order is the order listTables hands out.
const std::array<ListTable, 3> kLists{{
    {ids::kItemList, EditPart::Equipment, equipmentRows, itemColumns, list_texts::itemCell,
     list_texts::kItemNameColumn},
    {ids::kConsumableList, EditPart::Goods, goodsRows, consumableColumns,
     list_texts::consumableCell, list_texts::kNameColumn},
    {ids::kSoulList, EditPart::Souls, soulRows, soulColumns, list_texts::soulCell,
     list_texts::kNameColumn},
}};

}  // namespace

std::span<const ListTable> listTables() { return kLists; }

// A linear search over three rows where the first match wins. An unknown id gives nullptr, which
// list_texts turns into an empty text, -1 or no columns.
const ListTable* listWithId(int listId) {
    for (const ListTable& list : kLists)
        if (list.listId == listId) return &list;
    return nullptr;
}

// The same search by part; any part no row names gives nullptr.
const ListTable* listOfPart(EditPart part) {
    for (const ListTable& list : kLists)
        if (list.part == part) return &list;
    return nullptr;
}
