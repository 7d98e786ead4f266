// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "catalogue/game_catalogue.h"
#include "save/save_file.h"
#include "support/save_builder.h"
#include "support/temp_data_root.h"

// Printers, so that a failed comparison reads as records.
inline void PrintTo(const ItemRef& r, std::ostream* os) {
    *os << "ItemRef{" << r.kind << ", " << r.itemId << "}";
}
inline void PrintTo(const BagSlot& b, std::ostream* os) {
    *os << "BagSlot{" << b.kind << ", " << b.itemId << ", " << b.count << "}";
}
inline void PrintTo(const SoulEntry& s, std::ostream* os) {
    *os << "SoulEntry{" << s.soulId << ", " << s.soulValue << "}";
}
inline void PrintTo(const CItem& i, std::ostream* os) {
    *os << "CItem{id " << i.id << ", kind " << i.kind << ", slots " << i.slotCount << ", soul "
        << i.soulId << "}";
}

// Goods and equipment the save tests name. In catalogue order the goods are
// 5, 7, 10, 20, 30 (categories 0 and 12); 40 and 41 are equipment; 1500 is goods
// whose id lies past the count table.
// The file shrinks to keep bytes after its size was taken: reads end early.
inline SaveFile::RawReader shrinksTo(std::size_t keep) {
    auto done = std::make_shared<std::size_t>(0);
    return [done, keep](int fd, void* data, std::size_t size) -> ssize_t {
        if (*done >= keep) return 0;
        const ssize_t n = read(fd, data, std::min(size, keep - *done));
        if (n > 0) *done += static_cast<std::size_t>(n);
        return n;
    };
}

namespace kinds {
inline constexpr int kPotion = 5;
inline constexpr int kOre = 7;
inline constexpr int kHerb = 10;
inline constexpr int kHide = 20;
inline constexpr int kTonic = 30;
inline constexpr int kSword = 40;
inline constexpr int kCoat = 41;
inline constexpr int kFarGoods = 1500;
inline const std::vector<int> kGoods{kPotion, kOre, kHerb, kHide, kTonic};
}  // namespace kinds

inline std::string testItemList() {
    return "/ test items\n"
           "5 药 x 0 x 0 x 0\n"
           "40 剑 x 0 x 0 x 4\n"
           "7 矿 x 0 x 0 x 12\n"
           "10 草 x 0 x 0 x 0\n"
           "41 衣 x 0 x 0 x 1\n"
           "20 皮 x 0 x 0 x 12\n"
           "1500 远 x 0 x 0 x 0\n"
           "30 丹 x 0 x 0 x 0\n";
}

// A catalogue over a private data root and a save given it, as the editor holds
// them, and the options parse() opens with.
struct SaveFixture {
    TempDataRoot root;
    GameCatalogue catalogue;
    SaveFile save{&catalogue};
    OpenOptions options;

    SaveFixture() {
        for (int variant : {0, 1}) root.writeList(variant, 0, "ItemDataList.dat", testItemList());
        catalogue.setDataRoot(root.path());
    }

    int parse(const std::vector<unsigned char>& image) { return save.ParseSave(image, options); }

    // Quantity shown for a kind in itemList, or -1 when the list has no row for it.
    int listed(int kind) const {
        const SItemList& list = save.itemList();
        for (int i = 0; i < list.size(); ++i)
            if (list.kindAt(i) == kind) return list.ListAt(i).y;
        return -1;
    }
    // A quantity for the next applyCounts, clamped as the editing model clamps it.
    void setQuantity(int kind, std::int64_t quantity) {
        wanted.push_back({kind, GoodsCount::clamp(quantity)});
    }
    // The quantity pass over the quantities set since the last one.
    int applyCounts() {
        const int result = save.ApplyItemCounts(wanted);
        wanted.clear();
        return result;
    }
    std::vector<KindCount> wanted;
};
