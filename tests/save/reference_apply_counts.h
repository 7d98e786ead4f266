#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "save/save_records.h"

// The quantity edit step by step as the save format's own rules state it, with
// plain walks of table 3 for every kind. Only the bounds the editor adds are
// kept (an unknown id has no row, quantities are clamped, new ids stay inside
// the id map): it is the yardstick the fast SaveFile::ApplyItemCounts must match.
namespace reference {

struct Save {
    std::vector<CItem> items;
    std::vector<ItemRef> refs;
    std::array<BagSlot, layout::kBagSlots> bag{};
    std::int32_t bagSlotCount = 0;
};

class ApplyCounts {
  public:
    static constexpr int kMapSize = 262140;

    explicit ApplyCounts(Save& save) : s_(save), map_(kMapSize, -1) {}

    // list: the item list in its order, {kind, wanted quantity}.
    void run(const std::vector<std::pair<int, std::int32_t>>& list) {
        for (std::size_t r = 0; r < s_.items.size(); ++r) {
            const std::int32_t id = s_.items[r].id;
            if (id >= 0 && id < kMapSize) map_[static_cast<std::size_t>(id)] = static_cast<int>(r);
            maxItemId_ = std::max(maxItemId_, id);
        }
        std::array<int, 1000> before{};
        for (const ItemRef& ref : s_.refs)
            if (ref.kind >= 0 && ref.kind < 1000) ++before[static_cast<std::size_t>(ref.kind)];
        for (const auto& [kind, y] : list) {
            const std::int32_t n = std::clamp<std::int32_t>(y, 0, kMapSize - 1);
            if (n != before[static_cast<std::size_t>(kind)]) setKindCount(kind, n);
        }
        std::erase_if(s_.items, [](const CItem& i) { return i.kind < 0; });
        std::erase_if(s_.refs, [](const ItemRef& r) { return r.kind < 0; });
    }

  private:
    void setKindCount(int a, std::int32_t n) {
        bool found = false;
        for (int slot = 0; slot < 998; ++slot) {
            BagSlot& b = s_.bag[static_cast<std::size_t>(slot)];
            if (b.kind != a) continue;
            found = true;
            if (n != 0)
                b.count = n;
            else
                b = {-1, -1, 0};
        }
        if (!found && n > 0) {
            for (int slot = 0; slot < 998; ++slot) {
                BagSlot& b = s_.bag[static_cast<std::size_t>(slot)];
                if (b.kind < 0) {
                    b = {a, -1, n};
                    break;
                }
            }
        }
        s_.bagSlotCount = 999;

        std::int32_t r = n;
        for (std::size_t j = 0; j < s_.refs.size(); ++j) {
            if (s_.refs[j].kind != a) continue;
            if (r > 0) {
                --r;
                continue;
            }
            const std::int32_t id = s_.refs[j].itemId;
            const int row = id >= 0 && id < kMapSize ? map_[static_cast<std::size_t>(id)] : -1;
            if (row != -1) {
                s_.items[static_cast<std::size_t>(row)].kind = -1;
                freeItems_.push_back(row);
            }
            s_.refs[j].kind = -1;
            freeRefs_.push_back(static_cast<int>(j));
        }

        for (; r > 0; --r) {
            std::int32_t id = 0;
            if (!freeItems_.empty()) {
                const int row = freeItems_.back();
                freeItems_.pop_back();
                id = s_.items[static_cast<std::size_t>(row)].id;
                s_.items[static_cast<std::size_t>(row)] = CItem::fresh(id, a);
            } else {
                if (maxItemId_ >= kMapSize - 1) break;
                id = ++maxItemId_;
                s_.items.push_back(CItem::fresh(id, a));
                map_[static_cast<std::size_t>(id)] = static_cast<int>(s_.items.size()) - 1;
            }
            if (!freeRefs_.empty()) {
                const int j = freeRefs_.back();
                freeRefs_.pop_back();
                s_.refs[static_cast<std::size_t>(j)] = {a, id};
            } else {
                s_.refs.push_back({a, id});
            }
        }
    }

    Save& s_;
    std::vector<int> map_;
    std::int32_t maxItemId_ = 0;
    std::vector<int> freeItems_;
    std::vector<int> freeRefs_;
};

}  // namespace reference
