// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "save/save_records.h"

// The quantity edit and the new item step by step as the save format's own rules
// state them, with plain walks of table 3 for every kind and one ordered map for
// every id. Beside those rules it keeps the editor's own: quantities are clamped;
// any id, also one past the array the editor keeps, names its item; a surplus
// reference marks its item only when the item is of the kind being lowered or
// already marked, and an item goes on the free stack once; new ids are the
// largest + 1 and up, and a change that would need an id past the largest int32
// changes nothing. It is the yardstick SaveFile's AddItem and ApplyItemCounts
// must match. (Tables at the largest save size are not modelled.)
namespace reference {

inline constexpr int kDone = 1;
inline constexpr int kNoIdLeft = -1;

struct Save {
    std::vector<CItem> items;
    std::vector<ItemRef> refs;
    std::array<BagSlot, layout::kBagSlots> bag{};
    std::int32_t bagSlotCount = 0;
};

// AddItem: the record with the next id, in the bag and in table 3.
inline int addItem(Save& s, CItem record) {
    std::int32_t largest = 0;
    for (const CItem& item : s.items) largest = std::max(largest, item.id);
    if (largest == std::numeric_limits<std::int32_t>::max()) return kNoIdLeft;
    record.id = largest + 1;
    s.items.push_back(record);
    for (int slot = 0; slot < 998; ++slot) {
        BagSlot& b = s.bag[static_cast<std::size_t>(slot)];
        if (b.kind == -1) {
            b = {record.kind, record.id, 1};
            break;
        }
    }
    s.bagSlotCount = 999;
    s.refs.push_back({record.kind, record.id});
    return kDone;
}

class ApplyCounts {
  public:
    static constexpr std::int32_t kMaxQuantity = 262139;

    explicit ApplyCounts(Save& save) : s_(save) {}

    // list: the item list in its order, {kind, wanted quantity}.
    int run(const std::vector<std::pair<int, std::int32_t>>& list) {
        const Save before = s_;
        for (std::size_t r = 0; r < s_.items.size(); ++r) {
            const std::int32_t id = s_.items[r].id;
            map_[id] = static_cast<int>(r);
            maxItemId_ = std::max(maxItemId_, id);
        }
        std::array<int, 1000> had{};
        for (const ItemRef& ref : s_.refs)
            if (ref.kind >= 0 && ref.kind < 1000) ++had[static_cast<std::size_t>(ref.kind)];
        for (const auto& [kind, y] : list) {
            const std::int32_t n = std::clamp<std::int32_t>(y, 0, kMaxQuantity);
            if (n == had[static_cast<std::size_t>(kind)]) continue;
            if (setKindCount(kind, n) != kDone) {
                s_ = before;
                return kNoIdLeft;
            }
        }
        std::erase_if(s_.items, [](const CItem& i) { return i.kind < 0; });
        std::erase_if(s_.refs, [](const ItemRef& r) { return r.kind < 0; });
        return kDone;
    }

  private:
    int setKindCount(int a, std::int32_t n) {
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
            const auto named = map_.find(s_.refs[j].itemId);
            if (named != map_.end()) {
                const int row = named->second;
                CItem& item = s_.items[static_cast<std::size_t>(row)];
                if (item.kind == a || item.kind < 0) {
                    item.kind = -1;
                    if (freed_.insert(row).second) freeItems_.push_back(row);
                }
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
                if (maxItemId_ == std::numeric_limits<std::int32_t>::max()) return kNoIdLeft;
                id = ++maxItemId_;
                s_.items.push_back(CItem::fresh(id, a));
                map_[id] = static_cast<int>(s_.items.size()) - 1;
            }
            if (!freeRefs_.empty()) {
                const int j = freeRefs_.back();
                freeRefs_.pop_back();
                s_.refs[static_cast<std::size_t>(j)] = {a, id};
            } else {
                s_.refs.push_back({a, id});
            }
        }
        return kDone;
    }

    Save& s_;
    std::map<std::int32_t, int> map_;
    std::int32_t maxItemId_ = 0;
    std::vector<int> freeItems_;
    std::vector<int> freeRefs_;
    std::set<int> freed_;
};

}  // namespace reference
