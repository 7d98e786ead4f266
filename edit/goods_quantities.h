// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>

class SaveFile;

// A quantity for one entry of the goods list.
struct GoodsQuantity {
    int entry;              // row of SaveFile::itemList()
    std::int64_t quantity;  // clamped to 0..SaveFile::kMaxQuantity
};

// Sets every entry's quantity, then makes the units match in one ApplyItemCounts, so
// units freed by one kind go to a later kind in catalogue order. ApplyItemCounts'
// result; 0 and nothing changed when an entry lies outside the goods list.
int setGoodsQuantities(SaveFile& save, std::span<const GoodsQuantity> quantities);
