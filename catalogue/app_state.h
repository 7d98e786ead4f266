#pragma once

#include <array>
#include <cstdint>

class GameCatalogue;

// The application-wide state. One instance is owned by the application object and
// passed by reference to everything that reads it; tests build their own on the stack.
struct AppState {
    static constexpr int kAutomatic = -1;

    int saveTypeSetting = kAutomatic;  // -1 automatic, 0 Halvet, 1 Ostrel; not persisted
    int currentVariant = 0;            // GameVariant: 0 Halvet, any other value Ostrel
    int textScript = 0;                // TextScript: 0 simplified, any other value traditional
    std::array<std::int32_t, 10> variantOffsets{};  // entries 0..3 are shiftA..shiftD
    GameCatalogue* catalogueRef = nullptr;

    std::int32_t shiftA() const { return variantOffsets[0]; }
    std::int32_t shiftB() const { return variantOffsets[1]; }
    std::int32_t shiftC() const { return variantOffsets[2]; }
    std::int32_t shiftD() const { return variantOffsets[3]; }
};

// The header shifts of a variant, as the catalogue loader sets them.
struct VariantShifts {
    std::int32_t a, b, c, d;
};
constexpr VariantShifts shiftsFor(int variant) {
    return variant != 0 ? VariantShifts{0, 400, 800, 800} : VariantShifts{0, 0, 0, 0};
}
