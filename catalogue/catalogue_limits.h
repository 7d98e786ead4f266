// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// Fixed sizes of the catalogue: table capacities, id-map sizes, columns read per
// list and the byte sizes of the record text fields (NUL included), which bound
// the texts taken from the lists.
namespace catalogue_limits {

constexpr int kSoulCapacity = 500;
constexpr int kTableCapacity = 1000;  // items, skills, equipment skills, item skills

constexpr int kSoulColumns = 11;
constexpr int kListColumns = 16;

constexpr int kItemMapSize = 3000;
constexpr int kSoulMapSize = 5000;
constexpr int kSkillMapSize = 3000;
constexpr int kEquipSkillMapSize = 3000;
constexpr int kItemSkillMapSize = 1000;  // per attribute type
constexpr int kItemSkillTypes = 6;       // types 0..5 have a map

// Skill and equipment-skill rows above this id are not loaded.
constexpr int kMaxSkillId = 1000;

constexpr std::size_t kSoulNameBytes = 52;
constexpr std::size_t kSoulTextBytes = 128;
constexpr std::size_t kItemNameBytes = 50;
constexpr std::size_t kItemText2Bytes = 50;
constexpr std::size_t kItemText4Bytes = 52;
constexpr std::size_t kItemText6Bytes = 52;
constexpr std::size_t kItemText12Bytes = 52;
constexpr std::size_t kSkillNameBytes = 52;
constexpr std::size_t kSkillText4Bytes = 52;
constexpr std::size_t kItemSkillTextBytes = 50;
constexpr std::size_t kItemSkillText3Bytes = 50;

}  // namespace catalogue_limits
