// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "save/save_layout.h"
#include "save/save_records.h"

class BasicPageLogic;
class GameCatalogue;
class SaveEditor;
struct AppState;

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

// The parts of the document, each from what it needs alone: the header (as read,
// measured by logic), one record, or the quantities. The whole document above and
// a save read piece by piece are both written from these.
namespace dump_parts {

// What the header says of the blocks after it.
struct Measure {
    int variant = layout::kHalvet;
    std::array<int, layout::kTableCount> counts{};
    std::size_t trailingLength = 0;
};

// file, variant, script, headerSize, tableCounts, trailingLength: the members
// before difficulty.
DumpJson opening(const std::string& file, const Measure& measure,
                 std::span<const unsigned char> header, const AppState& state);
DumpJson difficulty(const BasicPageLogic& logic, std::span<const unsigned char> header,
                    const AppState& state);
DumpJson basicValues(const BasicPageLogic& logic, std::span<const unsigned char> header);
DumpJson skills(const BasicPageLogic& logic, std::span<const unsigned char> header);
DumpJson equipSkills(const BasicPageLogic& logic, std::span<const unsigned char> header);
DumpJson skillCount(const BasicPageLogic& logic, std::span<const unsigned char> header);
DumpJson bag(std::span<const unsigned char> header, layout::Shifts shifts);

// Entries of the lists.
DumpJson item(int row, const CItem& item, const GameCatalogue& catalogue);
DumpJson goods(const ItemCount& entry, const GameCatalogue& catalogue);
DumpJson soul(int row, const SoulEntry& soul, const GameCatalogue& catalogue);
DumpJson itemRef(int row, const ItemRef& ref);
// A record of a carried table as its int32 words.
DumpJson words(std::span<const unsigned char> record);

}  // namespace dump_parts
