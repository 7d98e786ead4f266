// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/view_item_kind.h"

#include "save/save_file.h"
#include "save/save_layout.h"

int carryItemKind(SaveFile& save, std::int32_t itemId, std::int32_t kind) {
    // A negative id or a save without a header changes nothing and answers 0.
    if (itemId < 0 || !save.hasHeader()) return 0;
    int changed = 0;
    const int refs = save.TableCount(layout::kItemRefTable);
    for (int row = 0; row < refs; ++row) {
        ItemRef ref = save.itemRefAt(row);
        // A record that already carries the kind is skipped, so the count covers only records
        // actually rewritten: three matching refs, one already of that kind, count 2.
        if (ref.itemId != itemId || ref.kind == kind) continue;
        ref.kind = kind;
        save.setItemRefAt(row, ref);
        ++changed;
    }
    for (int slot = 0; slot < layout::kBagEditableSlots; ++slot) {
        BagSlot bag = save.bagSlot(slot);
        if (bag.itemId != itemId || bag.kind == kind) continue;
        bag.kind = kind;
        save.setBagSlot(slot, bag);
        ++changed;
    }
    return changed;
}
