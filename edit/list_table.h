// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <vector>

#include "edit/edit_change.h"
#include "edit/list_texts.h"

struct AppState;
class GameCatalogue;
class SaveFile;

// One row per list of the view: what the model and both faces know of it, in one
// place instead of a switch over the list's id or its part in every file that
// needs one fact. The widgets' own facts (tab, popup, editor) stay with the view.
struct ListTable {
    int listId;     // the list control's id in res/
    EditPart part;  // what an EditChange of the list names
    // The list's rows in the save as it is.
    int (*rowCount)(const SaveFile& save);
    // The columns in order, titles in the state's script.
    std::vector<list_texts::ColumnSpec> (*columns)(const AppState& state);
    // A cell's text, read from the save in place; empty outside the list.
    std::string (*cell)(const SaveFile& save, const GameCatalogue& catalogue, int row, int column);
    int nameColumn;  // the column that shows the record's name
};

// Every list, in tab order.
std::span<const ListTable> listTables();
// The list with that control id or that part; nullptr when there is none.
const ListTable* listWithId(int listId);
const ListTable* listOfPart(EditPart part);
