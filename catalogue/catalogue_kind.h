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

// An attribute key is type * 65536 + id; both parts truncate toward zero.
constexpr int kAttributeKeyBase = 65536;
constexpr int kEmptyAttributeType = 99;
constexpr int attributeKey(int type, int id) { return type * kAttributeKeyBase + id; }
constexpr int attributeType(int key) { return key / kAttributeKeyBase; }
constexpr int attributeId(int key) { return key % kAttributeKeyBase; }
