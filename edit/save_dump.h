// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json.hpp>
#include <string>

class SaveEditor;

using DumpJson = nlohmann::ordered_json;

// The whole opened save as one JSON document (UTF-8, keys in a fixed order):
//   file, variant, script, headerSize, tableCounts[5], trailingLength,
//   difficulty {value, name, label}, basic [{name, label, offset, value}],
//   skills [{id, name, level, uses}], equipSkills [{id, name, level, exp}],
//   items [{row, id, kind, name, slotCount, soulId, soul,
//           attributes [{type, id, value, name}]}],
//   goods [{id, name, quantity}], souls [{row, id, name, count}],
//   skillCount, itemRefs [{row, kind, itemId}],
//   bag {slotCount, slots [{slot, kind, itemId, count}]},
//   table0 [[16 words]], table2 [[2 words]].
// Names are the window's texts in the chosen script; an unset level, experience
// or difficulty name is null. skillCount is the skill table's entries (capped to
// the table), of which skills lists those the page shows; bag lists the slots
// that are not empty ({-1, -1, 0}); the two tables the editor carries untouched
// are given word by word.
DumpJson dumpDocument(const SaveEditor& editor, const std::string& file);
// The document as dump --json prints it.
std::string dumpJson(const SaveEditor& editor, const std::string& file);
