// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "edit/byte_ranges.h"
#include "edit/save_dump.h"
#include "save/save_layout.h"

class SaveEditor;

// What differs between two opened saves of one variant, in the terms of dump:
// named fields first, then the bytes no named field accounts for. The document
// diff --json prints, every list empty when the saves are the same:
//   variant,
//   basic [{name, label, old, new}], difficulty [{old {value, name}, new}],
//   skills [{id, name, change, old {level, uses}, new}],
//   equipSkills [{id, name, change, old {level, exp}, new}],
//   items [{id, name, change, old {kind, slotCount, soulId, attributes}, new}],
//   goods [{id, name, old, new}], souls [{row, change, old {id, name, count}, new}],
//   tableCounts [{table, old, new}],
//   bytes [{block, offset, length, old, new}].
// change is "added" (old null), "removed" (new null) or "changed". bytes are runs
// of differing bytes in hex; block is "header", "table0".."table4" or "trailing",
// offset counts from the block's start. A header byte is left to its named part
// when that part shows a change (the skill and equip-skill tables, and the bag for
// items and goods); records of tables 1 and 3 to items and goods, of table 4 to
// souls; only rows both saves hold are compared, tableCounts says the rest.
DumpJson diffSaves(const SaveEditor& a, const SaveEditor& b);

// The named parts alone, from two dumps (bytes stays empty).
DumpJson diffDocuments(const DumpJson& a, const DumpJson& b);

// No list of a diffSaves document holds an entry.
bool diffIsEmpty(const DumpJson& diff);

// The steps of diffSaves, for a diff made as two saves pass side by side.
namespace diff_parts {

// The lists of the document after variant, in their order.
inline constexpr const char* kParts[] = {"basic",       "difficulty",  "skills",
                                         "equipSkills", "items",       "goods",
                                         "souls",       "tableCounts", "bytes"};

// The changes of one named list (basic .. tableCounts) between two documents of
// the shape of dump that hold that list; entries matched as diffSaves matches them.
DumpJson part(std::string_view name, const DumpJson& a, const DumpJson& b);

// Which named lists hold a change: the bytes those account for are left out.
struct Shown {
    bool skills = false;
    bool equipSkills = false;
    bool items = false;
    bool goods = false;
    bool souls = false;
    static Shown of(const DumpJson& diff);
};
// The header words a named list shows; basic as dump gives it for the first save.
std::vector<byte_ranges::Span> coveredHeader(layout::Shifts shifts, int skillCapacity,
                                             const Shown& shown, const DumpJson& basic);
// Whether the changes of table t's records are shown by a named list.
bool tableShown(const Shown& shown, int t);
// The names of the blocks in bytes.
std::string tableBlock(int t);
inline constexpr const char* kHeaderBlock = "header";
inline constexpr const char* kTrailingBlock = "trailing";
DumpJson bytesEntry(const byte_ranges::Range& range);

}  // namespace diff_parts
