// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/goods_quantities.h"

#include "save/save_file.h"

std::optional<std::vector<KindCount>> kindCounts(const SaveFile& save,
                                                 std::span<const GoodsQuantity> quantities) {
    const SItemList& goods = save.itemList();
    std::vector<KindCount> counts;
    counts.reserve(quantities.size());
    for (const GoodsQuantity& q : quantities) {
        // One entry outside the list fails the whole batch, so no partial list is ever returned.
        if (q.entry < 0 || q.entry >= goods.size()) return std::nullopt;
        // Each count carries the entry's kind and the clamped quantity, in the order the
        // quantities were given.
        counts.push_back({goods.kindAt(q.entry), GoodsCount::clamp(q.quantity)});
    }
    return counts;
}
