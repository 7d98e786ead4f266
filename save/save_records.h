// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "save/save_layout.h"

// The records of a save, as plain int32 structures. They are read and written
// through binary::decodeRecord / encodeRecord, never by casting save bytes.

inline constexpr std::int32_t kNoSoul = -1;

struct AttributeSlot {
    std::int32_t attrGroup = 0;  // kEmptyAttributeType (99) marks an empty slot
    std::int32_t attrCode = 0;
    std::int32_t attrValue = 0;
    std::int32_t extra1 = 0;  // moved with the slot, not interpreted
    std::int32_t extra2 = 0;
    bool operator==(const AttributeSlot&) const = default;
};

inline constexpr int kAttributeSlots = 20;

// One item: an equipment piece, or a single unit of stackable goods.
struct CItem {
    std::int32_t id = 0;
    std::int32_t kind = 0;  // catalogue item id; negative marks it for removal
    std::int32_t slotCount = 0;
    std::int32_t soulId = kNoSoul;
    // Not "slots": Qt defines that word as a macro.
    std::array<AttributeSlot, kAttributeSlots> attrSlots{};
    bool operator==(const CItem&) const = default;

    // The record made for a new unit of goods, and the item dialog's start.
    static CItem fresh(std::int32_t id, std::int32_t kind) {
        CItem item;
        item.id = id;
        item.kind = kind;
        return item;
    }
};

// One owned instance: one per equipment item and one per unit of goods.
struct ItemRef {
    std::int32_t kind = 0;  // negative marks it for removal
    std::int32_t itemId = 0;
    bool operator==(const ItemRef&) const = default;
};

struct SoulEntry {
    std::int32_t soulId = 0;
    std::int32_t soulValue = 0;
    bool operator==(const SoulEntry&) const = default;
};

struct BagSlot {
    std::int32_t kind = layout::kEmptyBagKind;  // catalogue item id; -1 empty
    std::int32_t itemId = -1;                   // the CItem's id for equipment; -1 for goods
    std::int32_t count = 0;
    bool operator==(const BagSlot&) const = default;
};

// An entry of the item-count table: x the catalogue item id, y its quantity.
struct ItemCount {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const ItemCount&) const = default;
};

static_assert(sizeof(AttributeSlot) == 20);
static_assert(sizeof(CItem) == layout::kRecordSize[layout::kItemTable]);
static_assert(sizeof(ItemRef) == layout::kRecordSize[layout::kItemRefTable]);
static_assert(sizeof(SoulEntry) == layout::kRecordSize[layout::kSoulTable]);
static_assert(sizeof(BagSlot) == layout::kBagSlotSize);

// Byte offsets of the fields the editing operations read in place.
namespace field {
inline constexpr std::size_t kItemId = offsetof(CItem, id);
inline constexpr std::size_t kItemKind = offsetof(CItem, kind);
inline constexpr std::size_t kRefKind = offsetof(ItemRef, kind);
inline constexpr std::size_t kRefItemId = offsetof(ItemRef, itemId);
}  // namespace field
static_assert(field::kItemKind == 4 && field::kRefKind == 0 && field::kRefItemId == 4);
