// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/save_summary.h"

#include "save/binary_access.h"
#include "save/save_derived.h"

// Pieces hold whole records, so no record is split. The item table adds to the equipment count for
// non-stackable kinds, the item-ref table adds per-kind quantities, and every other block is
// ignored.
void SaveSummary::take(const SaveStream::Piece& piece) {
    if (piece.block == layout::kItemTable) {
        binary::forEachRecord(piece.bytes, sizeof(CItem), [this](int, const unsigned char* record) {
            if (!stackable(binary::loadWord(record + field::kItemKind))) ++equipment_;
        });
    } else if (piece.block == layout::kItemRefTable) {
        binary::forEachRecord(
            piece.bytes, sizeof(ItemRef), [this](int, const unsigned char* record) {
                const std::int32_t kind = binary::loadWord(record + field::kRefKind);
                if (kind >= 0 && kind < kItemCountKinds)
                    ++counts_[static_cast<std::size_t>(kind)].y;
            });
    }
}

// Caches each lookup the way rebuildEquipList does (-1 for unknown). Kinds outside
// 0..kKnownKinds-1 are looked up every time.
bool SaveSummary::stackable(std::int32_t kind) {
    if (kind < 0 || kind >= kKnownKinds) return SaveDerived::stackableIn(catalogue_, kind);
    signed char& seen = known_[static_cast<std::size_t>(kind)];
    if (seen < 0) seen = SaveDerived::stackableIn(catalogue_, kind) ? 1 : 0;
    return seen == 1;
}
