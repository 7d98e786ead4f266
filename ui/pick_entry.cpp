// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/pick_entry.h"

#include "platform/modal_dialog.h"
#include "res/ids.h"
#include "ui/combo_dialog.h"

// Copies the request into the picker's public fields before it runs, then reads the same value and
// number fields back after it ends.
std::optional<PickerChoice> pickEntry(const GameCatalogue& catalogue, QWidget* parent,
                                      const PickerRequest& request) {
    CComboDialog picker(catalogue, parent);
    picker.m_nMode = request.mode;
    picker.m_nValue = request.value;
    picker.m_nNumber = request.number;
    // An empty span gives the picker a null list and a capacity of 0.
    picker.m_pExcluded = request.excluded.empty() ? nullptr : request.excluded.data();
    picker.m_nExcludedCapacity = static_cast<int>(request.excluded.size());
    // The picker can end with OK while its value is still -1, and that counts as no choice.
    if (platform::execDialog(picker) != ids::kOk || picker.m_nValue == -1) return std::nullopt;
    return PickerChoice{picker.m_nValue, picker.m_nNumber};
}
