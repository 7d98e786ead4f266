// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

class GameCatalogue;
class SaveFile;

// The consistency of a loaded save: one line per problem, in a fixed order, in
// two groups, both empty when clean.
//   tables: the records themselves and how they agree
//   - every ItemRef names an existing CItem of the same kind, and every CItem has
//     exactly one ItemRef; item ids are unique;
//   - no CItem or ItemRef has a negative kind (a mark for removal left behind);
//   - per kind, the bag's quantity (the counts of its slots) is the number of
//     ItemRefs of that kind;
//   - each item's attribute slot count lies inside its twenty slots;
//   - every bag slot of an equipment item names an existing CItem, and every
//     bag slot's kind is an item of the catalogue;
//   - every soul id is a soul of the catalogue;
//   (the catalogue's checks only when it holds items, or souls: missing lists
//   would make every id unknown)
//   header: the header's counts lie inside their tables: skills, equip skills,
//     bag slots.
struct SaveProblems {
    std::vector<std::string> tables;
    std::vector<std::string> header;
    bool empty() const { return tables.empty() && header.empty(); }
};
SaveProblems checkSave(const SaveFile& save, const GameCatalogue& catalogue);
