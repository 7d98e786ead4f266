// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// How far a variant's header fields lie past Halvet's: the one statement of the
// shifts, from which every offset that depends on the variant is derived. A save
// measured with a variant carries that variant's shifts; nothing keeps them apart
// from it.
struct VariantShifts {
    std::int32_t a, b, c, d;
};
constexpr VariantShifts shiftsFor(int variant) {
    return variant != 0 ? VariantShifts{0, 400, 800, 800} : VariantShifts{0, 0, 0, 0};
}

// Where everything lies in a save image. Header offsets are byte offsets from the
// start of the file; the shifted ones take the variant's shifts (see shiftsFor).
namespace layout {

using Shifts = VariantShifts;

// --- Sizes and the accept rules --------------------------------------------------

// Smallest file accepted and smallest image written: a Halvet header's fixed
// part plus one word.
inline constexpr std::size_t kMinSaveSize = 66624;
// Fixed part of the header before the variable HeaderTail; add shiftD.
inline constexpr std::size_t kHeaderFixedSize = 66620;
// Largest file read at all; keeps a stray huge file from being loaded whole.
inline constexpr std::size_t kMaxSaveSize = std::size_t{1} << 30;

// The automatic variant decision reads the skill count at this offset, unshifted.
inline constexpr std::size_t kProbeOffset = 54188;
inline constexpr std::int32_t kHalvetMaxProbe = 100;
inline constexpr std::int32_t kOstrelMaxProbe = 200;

inline constexpr int kHalvet = 0;
inline constexpr int kOstrel = 1;
// The save-type setting that decides the variant by the probe; kHalvet or kOstrel
// force it.
inline constexpr int kAutomatic = -1;
// The variant a probe value tells, or -1 for a value no variant has.
constexpr int variantOfProbe(std::int32_t probe) {
    if (probe > kOstrelMaxProbe) return -1;
    return probe > kHalvetMaxProbe ? kOstrel : kHalvet;
}

// --- Fixed header fields (same offset in both variants) ---------------------------

inline constexpr std::size_t kDifficulty = 0;  // -1 easy, 0 standard, 1 hard, 2 hardest
inline constexpr std::size_t kPartyLevel = 40036;
inline constexpr std::size_t kExperience = 40040;
inline constexpr std::size_t kSkillPoints = 40048;
inline constexpr std::size_t kAttributePoints = 40052;
inline constexpr std::size_t kMoney = 40056;
inline constexpr std::size_t kLife = 40068;
inline constexpr std::size_t kInnerForce = 40072;
inline constexpr std::size_t kStrength = 40092;
inline constexpr std::size_t kInner = 40096;
inline constexpr std::size_t kBody = 40100;
inline constexpr std::size_t kSpeed = 40104;
inline constexpr std::size_t kDefence = 40108;

// --- Bag -------------------------------------------------------------------------

inline constexpr std::size_t kBagSlotCountBase = 42196;  // + shiftA
inline constexpr std::size_t kBagSlotsBase = 42200;      // + shiftA
inline constexpr std::size_t kBagSlotSize = 12;
inline constexpr int kBagSlots = 999;
// The editor searches and changes slots 0..997 only; the last slot is the game's.
inline constexpr int kBagEditableSlots = 998;
// Every bag change by the editor writes this into bagSlotCount.
inline constexpr std::int32_t kBagSlotCountValue = 999;
inline constexpr std::int32_t kEmptyBagKind = -1;

constexpr std::size_t bagSlotCountOffset(Shifts s) { return kBagSlotCountBase + s.a; }
constexpr std::size_t bagSlotOffset(Shifts s, int slot) {
    return kBagSlotsBase + s.a + kBagSlotSize * static_cast<std::size_t>(slot);
}
static_assert(kBagSlotsBase + kBagSlotSize * kBagSlots == kProbeOffset,
              "the bag ends where the skill count begins");

// --- Learned skills (entries n = 1..skillCount) ------------------------------------

inline constexpr int kHalvetMaxSkills = 100;
inline constexpr int kOstrelMaxSkills = 200;
inline constexpr std::size_t kSkillCountBase = 54188;   // + shiftA
inline constexpr std::size_t kSkillIdsBase = 54188;     // + shiftA + 4n
inline constexpr std::size_t kSkillLevelsBase = 54588;  // + shiftB + 4n
inline constexpr std::size_t kSkillUsesBase = 56240;    // + shiftC + 4n

constexpr int maxSkills(int variant) { return variant != 0 ? kOstrelMaxSkills : kHalvetMaxSkills; }
constexpr std::size_t skillCountOffset(Shifts s) { return kSkillCountBase + s.a; }
constexpr std::size_t skillIdOffset(Shifts s, int n) { return kSkillIdsBase + s.a + 4 * n; }
constexpr std::size_t skillLevelOffset(Shifts s, int n) { return kSkillLevelsBase + s.b + 4 * n; }
constexpr std::size_t skillUsesOffset(Shifts s, int n) { return kSkillUsesBase + s.c + 4 * n; }

// --- Equipment skills (entries n = 1..99; id -1 and zeros past the count) ----------

inline constexpr int kEquipSkillSlots = 99;
inline constexpr std::size_t kEquipSkillCountBase = 55000;   // + shiftC
inline constexpr std::size_t kEquipSkillIdsBase = 55000;     // + shiftC + 4n
inline constexpr std::size_t kEquipSkillLevelsBase = 55400;  // + shiftC + 4n
inline constexpr std::size_t kEquipSkillExpBase = 55800;     // + shiftC + 4n

constexpr std::size_t equipSkillCountOffset(Shifts s) { return kEquipSkillCountBase + s.c; }
constexpr std::size_t equipSkillIdOffset(Shifts s, int n) {
    return kEquipSkillIdsBase + s.c + 4 * n;
}
constexpr std::size_t equipSkillLevelOffset(Shifts s, int n) {
    return kEquipSkillLevelsBase + s.c + 4 * n;
}
constexpr std::size_t equipSkillExpOffset(Shifts s, int n) {
    return kEquipSkillExpBase + s.c + 4 * n;
}

// --- Companion values (k = 1..5) ----------------------------------------------------

// These follow the current variant, not the shifts: Ostrel moved them by 560.
inline constexpr int kCompanions = 5;
inline constexpr std::size_t kHalvetCompanionBase = 57508;
inline constexpr std::size_t kOstrelCompanionBase = 58068;

constexpr std::size_t companionOffset(int variant, int k) {
    return (variant != 0 ? kOstrelCompanionBase : kHalvetCompanionBase) + 4 * k;
}

// --- Table directory and header tail ------------------------------------------------

inline constexpr int kTableCount = 5;
inline constexpr std::size_t kTableCountsBase = 66380;    // + shiftD + 4t
inline constexpr std::size_t kTailWordCountBase = 66500;  // + shiftD
inline constexpr std::size_t kHeaderTailBase = 66620;     // + shiftD

constexpr std::size_t tableCountOffset(Shifts s, int t) {
    return kTableCountsBase + s.d + 4 * static_cast<std::size_t>(t);
}
constexpr std::size_t tailWordCountOffset(Shifts s) { return kTailWordCountBase + s.d; }
constexpr std::size_t headerFixedSize(Shifts s) { return kHeaderFixedSize + s.d; }
static_assert(kHeaderTailBase == kHeaderFixedSize);

// --- Tables ------------------------------------------------------------------------

inline constexpr int kTable0 = 0;        // 64-byte records, carried untouched
inline constexpr int kItemTable = 1;     // CItem
inline constexpr int kTable2 = 2;        // 8-byte records, carried untouched
inline constexpr int kItemRefTable = 3;  // ItemRef
inline constexpr int kSoulTable = 4;     // SoulEntry

inline constexpr std::array<std::size_t, kTableCount> kRecordSize{64, 416, 8, 8, 8};

// Tables grow in whole steps of this many records.
inline constexpr int kGrowthStep = 1024;

}  // namespace layout
