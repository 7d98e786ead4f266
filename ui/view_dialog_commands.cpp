#include "ui/view_dialog_commands.h"

#include "catalogue/catalogue_kind.h"
#include "platform/modal_dialog.h"
#include "res/ids.h"
#include "ui/combo_dialog.h"
#include "ui/item_dialog.h"

namespace view_dialogs {

std::optional<CItem> editItem(const GameCatalogue& catalogue, QWidget* parent, const CItem& start) {
    CItem working = start;
    CItemDialog dialog(catalogue, working, parent);
    if (platform::execDialog(dialog) != ids::kOk) return std::nullopt;
    return working;
}

std::optional<SoulEntry> pickSoul(const GameCatalogue& catalogue, QWidget* parent,
                                  const SoulEntry& start) {
    CComboDialog picker(catalogue, parent);
    picker.m_nMode = kKindSoul;
    picker.m_nValue = start.soulId;
    picker.m_nNumber = start.soulValue;
    if (platform::execDialog(picker) != ids::kOk || picker.m_nValue == -1) return std::nullopt;
    return SoulEntry{picker.m_nValue, picker.m_nNumber};
}

}  // namespace view_dialogs
