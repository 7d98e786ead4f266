// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Names a catalogue table and its id map. Codes 10..15 are the item skills of
// attribute type 0..5; codes run from 0 to 19.
enum CatalogueKind : int {
    kKindItem = 1,
    kKindSoul = 2,
    kKindSkill = 3,
    kKindEquipSkill = 4,
    kKindItemSkill = 10,
    kKindCount = 20,
};

// Item categories that the save keeps as one record per unit.
constexpr bool isStackableCategory(int category) { return category == 0 || category == 12; }

// An attribute key is type * 65536 + id; both parts truncate toward zero. The sum
// wraps as the game's 32-bit words do, so a damaged type gives some key rather than
// an overflow. The one key of the program: lists, pages, dialogs and the tool use it.
constexpr int kAttributeKeyBase = 65536;
constexpr int kEmptyAttributeType = 99;
constexpr int attributeKey(int type, int id) {
    return static_cast<int>(static_cast<unsigned>(type) * static_cast<unsigned>(kAttributeKeyBase) +
                            static_cast<unsigned>(id));
}
constexpr int attributeType(int key) { return key / kAttributeKeyBase; }
constexpr int attributeId(int key) { return key % kAttributeKeyBase; }
