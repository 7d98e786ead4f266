// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "edit/save_dump.h"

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
