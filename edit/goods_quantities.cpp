// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/goods_quantities.h"

#include "save/save_file.h"

int setGoodsQuantities(SaveFile& save, std::span<const GoodsQuantity> quantities) {
    SItemList& goods = save.itemList();
    for (const GoodsQuantity& q : quantities) {
        if (q.entry < 0 || q.entry >= goods.size()) return 0;
    }
    for (const GoodsQuantity& q : quantities)
        goods.ListAt(q.entry).y = SaveFile::clampQuantity(q.quantity);
    return save.ApplyItemCounts();
}
