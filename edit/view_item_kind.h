// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

class SaveFile;

// An item stored with another kind takes its references along: every ItemRef and
// every editable bag slot (0..997) that carries the item's id gets the new kind, so
// the three copies of an item keep agreeing. Answers how many records changed; an id
// below 0 names no item and changes nothing.
int carryItemKind(SaveFile& save, std::int32_t itemId, std::int32_t kind);
