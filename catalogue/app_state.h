// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

class GameCatalogue;

// How far a variant's header fields lie past Halvet's: the one statement of the
// shifts, from which every offset that depends on the variant is derived.
struct VariantShifts {
    std::int32_t a, b, c, d;
};
constexpr VariantShifts shiftsFor(int variant) {
    return variant != 0 ? VariantShifts{0, 400, 800, 800} : VariantShifts{0, 0, 0, 0};
}

// The application-wide state. One instance is owned by the application object and
// passed by reference to everything that reads it; tests build their own on the stack.
struct AppState {
    static constexpr int kAutomatic = -1;

    int saveTypeSetting = kAutomatic;  // -1 automatic, 0 Halvet, 1 Ostrel; not persisted
    int currentVariant = 0;            // GameVariant: 0 Halvet, any other value Ostrel
    int textScript = 0;                // TextScript: 0 simplified, any other value traditional
    GameCatalogue* catalogueRef = nullptr;

    // The header shifts in force: the current variant's, never stored apart from it.
    VariantShifts shifts() const { return shiftsFor(currentVariant); }
    std::int32_t shiftA() const { return shifts().a; }
    std::int32_t shiftB() const { return shifts().b; }
    std::int32_t shiftC() const { return shifts().c; }
    std::int32_t shiftD() const { return shifts().d; }
};
