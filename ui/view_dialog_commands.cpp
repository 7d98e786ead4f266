/*
 * Wraps the item dialog and the entry picker so that the view's commands get back an edited item
 * or a chosen soul only when the dialog ends with OK. The item dialog is handed a local copy,
 * never the caller's item. The soul picker is asked for the soul kind, starting at the given
 * entry's id and count, with no exclusions.
 */
#include "ui/view_dialog_commands.h"

#include "catalogue/catalogue_kind.h"
#include "platform/modal_dialog.h"
#include "res/ids.h"
#include "ui/item_dialog.h"
#include "ui/pick_entry.h"

namespace view_dialogs {

std::optional<CItem> editItem(const GameCatalogue& catalogue, QWidget* parent, const CItem& start,
                              bool modifying) {
    // The dialog is handed working, and working is what OK returns; start itself is never passed
    // to the dialog.
    CItem working = start;
    CItemDialog dialog(catalogue, working, parent);
    dialog.setModifying(modifying);
    if (platform::execDialog(dialog) != ids::kOk) return std::nullopt;
    return working;
}

std::optional<SoulEntry> pickSoul(const GameCatalogue& catalogue, QWidget* parent,
                                  const SoulEntry& start) {
    const auto choice =
        pickEntry(catalogue, parent, {kKindSoul, start.soulId, start.soulValue, {}});
    if (!choice) return std::nullopt;
    return SoulEntry{choice->value, choice->number};
}

}  // namespace view_dialogs
