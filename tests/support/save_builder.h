// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <vector>

#include "save/save_layout.h"
#include "save/save_records.h"

// Builds a save image of either variant in a few lines, for tests:
//
//   auto image = SaveBuilder(layout::kOstrel).probe(150).item(CItem::fresh(3, 40))
//                    .itemRef({40, 3}).bagSlot(0, {40, 3, 1}).trailing({1, 2, 3}).build();
//
// By default the header is zero but for an empty bag (every slot {-1, -1, 0}), the
// equip-skill ids -1, tailWordCount 1 and the directory counts of the records added.
class SaveBuilder {
  public:
    explicit SaveBuilder(int variant = layout::kHalvet);

    // Fills the header with pseudo-random bytes first, so that a round trip shows
    // every byte it does not carry back.
    SaveBuilder& noise(std::uint32_t seed);
    // The header tail: tailWordCount and that many words.
    SaveBuilder& tailWords(std::vector<std::int32_t> words);
    SaveBuilder& tailWordCount(std::int32_t count);
    // Writes a tailWordCount that the header does not follow (refusal tests).
    SaveBuilder& rawTailWordCount(std::int32_t value);
    // Directory entry t regardless of the records added.
    SaveBuilder& rawTableCount(int t, std::int32_t value);

    SaveBuilder& headerInt(std::size_t offset, std::int32_t value);
    // The skill count at the probe offset.
    SaveBuilder& probe(std::int32_t value);
    // Learned skills 1..n with their levels and use counts; sets the skill count.
    struct Skill {
        std::int32_t id, level, uses;
    };
    SaveBuilder& skills(const std::vector<Skill>& list);
    struct EquipSkill {
        std::int32_t id, level, exp;
    };
    SaveBuilder& equipSkills(const std::vector<EquipSkill>& list);
    SaveBuilder& companion(int k, std::int32_t value);
    SaveBuilder& bagSlot(int slot, const BagSlot& value);
    // Every editable bag slot (0..997) holding goods, none empty.
    SaveBuilder& fullBag(std::int32_t kind);

    // Records of the tables the editor carries untouched, patterned by seed.
    SaveBuilder& table0(int records, std::uint32_t seed = 1);
    SaveBuilder& table2(int records, std::uint32_t seed = 2);
    SaveBuilder& item(const CItem& record);
    SaveBuilder& itemRef(const ItemRef& record);
    // An equipment piece or one unit of goods: its CItem and ItemRef.
    SaveBuilder& unit(std::int32_t id, std::int32_t kind);
    SaveBuilder& soul(const SoulEntry& record);
    SaveBuilder& trailing(std::vector<unsigned char> bytes);

    int variant() const { return variant_; }
    layout::Shifts shifts() const { return shifts_; }
    std::vector<unsigned char> build() const;

  private:
    int variant_;
    layout::Shifts shifts_;
    std::optional<std::uint32_t> noiseSeed_;
    std::vector<std::int32_t> tail_{0};
    std::optional<std::int32_t> rawTail_;
    std::array<std::optional<std::int32_t>, layout::kTableCount> rawCounts_{};
    std::vector<std::pair<std::size_t, std::int32_t>> fields_;
    std::array<std::vector<unsigned char>, layout::kTableCount> tables_{};
    std::vector<unsigned char> trailing_;
};

// Shown in test listings instead of the builder's raw bytes.
inline void PrintTo(const SaveBuilder&, std::ostream* os) { *os << "a built save"; }
