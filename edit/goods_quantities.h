// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "save/save_editing.h"

class SaveFile;

// A quantity for one entry of the goods list, as a user typed it or the tool read
// it: any number; the model clamps it to 0..SaveFile::kMaxQuantity.
struct GoodsQuantity {
    int entry;              // row of SaveFile::itemList()
    std::int64_t quantity;  // wanted; negative is 0, above the largest is the largest
};

// The one place a wanted quantity is checked and clamped: each entry's kind with its
// clamped count, for the quantity pass; nullopt when an entry lies outside the
// goods list.
std::optional<std::vector<KindCount>> kindCounts(const SaveFile& save,
                                                 std::span<const GoodsQuantity> quantities);
