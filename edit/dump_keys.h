// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "edit/save_dump.h"

// How the entries of dump's lists are matched between two documents (diff) and
// between edits and the save (apply): basic values by name, equipment skills and
// goods by id, souls by row, skills and items by id and occurrence (a damaged
// save may hold one id twice).
namespace dump_keys {

struct ListKey {
    const char* part;  // the document's key of the list
    const char* field;
    bool byOccurrence;
};

inline constexpr ListKey kBasic{"basic", "name", false};
inline constexpr ListKey kSkills{"skills", "id", true};
inline constexpr ListKey kEquipSkills{"equipSkills", "id", false};
inline constexpr ListKey kItems{"items", "id", true};
inline constexpr ListKey kGoods{"goods", "id", false};
inline constexpr ListKey kSouls{"souls", "row", false};

// The key of an entry whose field holds value; occurrence counts from 0, -1 for a
// list matched by the field alone.
std::string keyOf(const DumpJson& value, int occurrence);

// The key of every entry of a list, in its order; an entry without the field
// (or not an object) has an empty key.
std::vector<std::string> keysOf(const DumpJson& list, const ListKey& key);

// Entry index by key, for keys that are not empty; a key given twice keeps its
// first entry.
using Index = std::unordered_map<std::string, int>;
Index indexOf(const std::vector<std::string>& keys);

// The index of the entry with a key, or -1.
int find(const Index& index, const std::string& key);

}  // namespace dump_keys
