// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "res/view_layout.h"
#include "save/save_records.h"

struct AppState;
class GameCatalogue;
class SaveFile;

// What the view's three lists show in each cell, read from the save in place on every
// request. Rows or columns the list does not have give an empty text.
namespace list_texts {

// The columns that show a record's name: the item list's, and the goods' and souls'.
inline constexpr int kItemNameColumn = 1;
inline constexpr int kNameColumn = 0;

// Item list 1102: the equipment item at row r of equipList.
std::string itemCell(const SaveFile& save, const GameCatalogue& catalogue, int row, int column);
// Consumable list 1104: the stackable kind at row r of itemList and its quantity.
std::string consumableCell(const SaveFile& save, const GameCatalogue& catalogue, int row,
                           int column);
// Soul list 1105: the soul record at row r of table 4.
std::string soulCell(const SaveFile& save, const GameCatalogue& catalogue, int row, int column);

// The same cells of one record as it passes, for a save read piece by piece: an
// equipment item, a goods entry (kind and quantity), a soul record.
std::string itemRecordCell(const CItem& item, const GameCatalogue& catalogue, int column);
std::string goodsCell(const ItemCount& entry, const GameCatalogue& catalogue, int column);
std::string soulRecordCell(const SoulEntry& soul, const GameCatalogue& catalogue, int column);

// The cell of the list with that control id (edit/list_table.h); empty for any other id.
std::string cellText(int listId, const SaveFile& save, const GameCatalogue& catalogue, int row,
                     int column);

// The column that shows the record's name in the list with that control id; -1 for
// any other id.
int nameColumnOf(int listId);

// A column as the list is built with it: the title already in the state's script.
struct ColumnSpec {
    std::string title;
    int width;
};

// The columns of the list with that control id, in order; empty for any other id.
std::vector<ColumnSpec> columnsOf(int listId, const AppState& state);

}  // namespace list_texts
