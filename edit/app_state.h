// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/script_text.h"
#include "save/open_options.h"
#include "save/save_layout.h"

// The application-wide state. One instance is owned by the editing model and passed
// by reference to everything above it that reads it; the save and the catalogue are
// handed only the part they need. Tests build their own on the stack.
struct AppState {
    static constexpr int kAutomatic = layout::kAutomatic;

    int saveTypeSetting = kAutomatic;  // -1 automatic, 0 Halvet, 1 Ostrel; not persisted
    int currentVariant = 0;            // GameVariant: 0 Halvet, any other value Ostrel
    int textScript = 0;                // TextScript: 0 simplified, any other value traditional

    // The header shifts in force: the current variant's, never stored apart from it.
    VariantShifts shifts() const { return shiftsFor(currentVariant); }
    std::int32_t shiftA() const { return shifts().a; }
    std::int32_t shiftB() const { return shifts().b; }
    std::int32_t shiftC() const { return shifts().c; }
    std::int32_t shiftD() const { return shifts().d; }

    // What an open of a save takes from the state: how to decide the variant, and the
    // script the lists for it are read in.
    OpenOptions openOptions() const { return {saveTypeSetting, textScript}; }
};

// A built-in text in the state's script.
inline std::string scriptText(const AppState& state, std::string_view text) {
    return scriptText(state.textScript, text);
}
