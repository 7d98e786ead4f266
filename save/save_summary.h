// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "save/item_lists.h"
#include "save/save_stream.h"

class GameCatalogue;

// What a pass over a save's tables tells without keeping them: how many records
// of table 1 the equipment list would hold and the quantity of every kind in
// table 3, by the same rules as the lists of a loaded save.
class SaveSummary {
  public:
    // Kinds are judged by the catalogue as it is when they pass; without one every
    // kind counts as equipment.
    explicit SaveSummary(const GameCatalogue* catalogue) : catalogue_(catalogue) {
        known_.fill(-1);
    }

    void take(const SaveStream::Piece& piece);

    int equipment() const { return equipment_; }
    const ItemCountTable& counts() const { return counts_; }
    // Whether records of kind are goods rather than equipment, remembered per kind.
    bool stackable(std::int32_t kind);

  private:
    static constexpr std::int32_t kKnownKinds = 4096;
    const GameCatalogue* catalogue_;
    int equipment_ = 0;
    ItemCountTable counts_ = [] {
        ItemCountTable counts{};
        for (int i = 0; i < kItemCountKinds; ++i) counts[static_cast<std::size_t>(i)] = {i, 0};
        return counts;
    }();
    std::array<signed char, kKnownKinds> known_{};
};
