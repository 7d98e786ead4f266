// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/state_commands.h"

#include "edit/app_state.h"
#include "res/ids.h"
#include "settings/settings_file.h"

namespace stateCommands {

// These are exactly the five commands that apply and isChecked act on; every other id answers
// false here.
bool handles(int commandId) {
    switch (commandId) {
        case ids::kSaveTypeAuto:
        case ids::kSaveTypeHalvet:
        case ids::kSaveTypeOstrel:
        case ids::kScriptSimplified:
        case ids::kScriptTraditional:
            return true;
        default:
            return false;
    }
}

bool apply(int commandId, AppState& state, const SettingsFile& settings) {
    switch (commandId) {
        case ids::kSaveTypeAuto:
            // Automatic leaves currentVariant as it was. The test shows Ostrel's variant 1
            // surviving a switch back to automatic.
            state.saveTypeSetting = AppState::kAutomatic;
            return true;
        case ids::kSaveTypeHalvet:
            // Choosing a fixed type sets both the setting and the variant, to 0 for Halvet and 1
            // for Ostrel.
            state.saveTypeSetting = 0;
            state.currentVariant = 0;
            return true;
        case ids::kSaveTypeOstrel:
            state.saveTypeSetting = 1;
            state.currentVariant = 1;
            return true;
        case ids::kScriptSimplified:
        case ids::kScriptTraditional:
            // Traditional gives 1 and simplified gives 0. Only these two values are ever written
            // from here.
            state.textScript = commandId == ids::kScriptTraditional ? 1 : 0;
            return settings.writeLanguage(state.textScript);
        default:
            return false;
    }
}

bool isChecked(int commandId, const AppState& state) {
    switch (commandId) {
        case ids::kSaveTypeAuto:
            // Any setting other than 0 or 1 counts as automatic, kAutomatic among them.
            return state.saveTypeSetting != 0 && state.saveTypeSetting != 1;
        case ids::kSaveTypeHalvet:
            return state.saveTypeSetting == 0;
        case ids::kSaveTypeOstrel:
            return state.saveTypeSetting == 1;
        case ids::kScriptSimplified:
            // A script value such as 2, read from the file, checks neither script item.
            return state.textScript == 0;
        case ids::kScriptTraditional:
            return state.textScript == 1;
        default:
            return false;
    }
}

}  // namespace stateCommands
