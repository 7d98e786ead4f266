// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/basic_page_logic.h"

#include <algorithm>
#include <array>

#include "catalogue/catalogue_kind.h"
#include "catalogue/entry_text.h"
#include "catalogue/game_catalogue.h"
#include "catalogue/script_text.h"
#include "edit/app_state.h"
#include "res/strings.h"
#include "save/binary_access.h"
#include "save/save_file.h"
#include "save/save_layout.h"

using namespace basic_page;

namespace {

// readInt32 fails when the four bytes pass the header's end; nullopt lets callers tell a short
// header from a stored zero.
std::optional<std::int32_t> wordAt(std::span<const unsigned char> header, std::size_t offset) {
    std::int32_t value = 0;
    if (!binary::readInt32(header, offset, value)) return std::nullopt;
    return value;
}

// Rows carry offsets as int32 so that -1 can mark a cell with no word behind it.
std::int32_t asOffset(std::size_t offset) { return static_cast<std::int32_t>(offset); }

// A count word capped to 0..capacity; a missing word counts as an empty table.
int cappedCount(std::span<const unsigned char> header, std::size_t offset, int capacity) {
    // With a capacity of 40, a stored 300 gives 40 and a stored -5 gives 0.
    const std::int32_t count = wordAt(header, offset).value_or(0);
    return static_cast<int>(std::clamp<std::int32_t>(count, 0, capacity));
}

}  // namespace

HeaderLayout basic_page::layoutOf(const SaveFile& save) { return {save.variant(), save.shifts()}; }

BasicPageLogic::BasicPageLogic(const GameCatalogue& catalogue) : catalogue_(catalogue) {}

BasicPageLogic::BasicPageLogic(const GameCatalogue& catalogue, const HeaderLayout& header)
    : catalogue_(catalogue), header_(header) {}

// A script set on the logic wins; otherwise labels follow the script the catalogue last loaded in.
int BasicPageLogic::labelScript() const { return script_.value_or(catalogue_.loadedScript()); }

int BasicPageLogic::variant() const {
    if (header_) return header_->variant;
    const int loaded = catalogue_.loadedVariant();
    // Before any load loadedVariant is -1, so Halvet is assumed.
    return loaded < 0 ? layout::kHalvet : loaded;
}

layout::Shifts BasicPageLogic::shifts() const {
    // A header layout given at construction brings its own shifts; otherwise the variant's shifts
    // apply.
    return header_ ? header_->shifts : shiftsFor(variant());
}

std::array<std::int32_t, kValueRowCount> BasicPageLogic::valueOffsets() const {
    static constexpr std::array<std::size_t, 12> kPartyOffsets{
        layout::kPartyLevel, layout::kExperience, layout::kSkillPoints, layout::kAttributePoints,
        layout::kMoney,      layout::kLife,       layout::kInnerForce,  layout::kStrength,
        layout::kInner,      layout::kBody,       layout::kSpeed,       layout::kDefence,
    };
    static_assert(kPartyOffsets.size() == strings::kPartyValueLabels.size());
    static_assert(kPartyOffsets.size() + layout::kCompanions == kValueRowCount);

    // The twelve party values come first, in label order, then one row per companion: companion k
    // sits at index 12 + k - 1, at an offset that depends on the variant.
    std::array<std::int32_t, kValueRowCount> offsets{};
    for (std::size_t i = 0; i < kPartyOffsets.size(); ++i) offsets[i] = asOffset(kPartyOffsets[i]);
    const int variant = this->variant();
    for (int k = 1; k <= layout::kCompanions; ++k) {
        offsets[kPartyOffsets.size() + static_cast<std::size_t>(k - 1)] =
            asOffset(layout::companionOffset(variant, k));
    }
    return offsets;
}

std::vector<BoundRow> BasicPageLogic::valueRows() const {
    const std::array<std::int32_t, kValueRowCount> offsets = valueOffsets();
    std::vector<BoundRow> rows;
    rows.reserve(kValueRowCount);
    const int labels = labelScript();
    for (std::size_t i = 0; i < strings::kPartyValueLabels.size(); ++i) {
        rows.push_back({scriptText(labels, strings::kPartyValueLabels[i]), offsets[i], -1, -1});
    }
    const auto& names = variant() != 0 ? strings::kOstrelCompanions : strings::kHalvetCompanions;
    for (std::size_t k = 0; k < names.size(); ++k) {
        rows.push_back(
            {scriptText(labels, names[k]), offsets[strings::kPartyValueLabels.size() + k], -1, -1});
    }
    return rows;
}

int BasicPageLogic::skillCapacity() const { return layout::maxSkills(variant()); }

int BasicPageLogic::skillCount(std::span<const unsigned char> header) const {
    return cappedCount(header, layout::skillCountOffset(shifts()), skillCapacity());
}

std::vector<SkillRow> BasicPageLogic::skillRows(std::span<const unsigned char> header) const {
    const auto shifts = this->shifts();
    const int count = skillCount(header);
    std::vector<SkillRow> rows;
    for (int n = 1; n <= count; ++n) {
        const std::size_t idOffset = layout::skillIdOffset(shifts, n);
        const auto id = wordAt(header, idOffset);
        // Skipped slots leave gaps, so a row's position is not its slot number; editing goes
        // through the offsets each row carries.
        if (!id || !isShownSkillId(*id)) continue;
        // The level word is the row's first offset and the uses word its second, with the id
        // offset kept beside them.
        rows.push_back(
            {{entryText(catalogue_, kKindSkill, *id), asOffset(layout::skillLevelOffset(shifts, n)),
              asOffset(layout::skillUsesOffset(shifts, n)), -1},
             asOffset(idOffset)});
    }
    return rows;
}

std::vector<EquipSkillRow> BasicPageLogic::equipSkillRows(
    std::span<const unsigned char> header) const {
    std::vector<EquipSkillRow> rows;
    const int records = catalogue_.count(kKindEquipSkill);
    rows.reserve(static_cast<std::size_t>(std::max(records, 0)));
    // One row per catalogue record, in catalogue order, with level and exp unset; a record the
    // save does not hold keeps them unset.
    for (int r = 0; r < records; ++r) {
        const SkillData& record = catalogue_.equipSkill(r);
        rows.push_back({record.name, record.id, std::nullopt, std::nullopt});
    }

    const auto shifts = this->shifts();
    const int count =
        cappedCount(header, layout::equipSkillCountOffset(shifts), layout::kEquipSkillSlots);
    for (int n = 1; n <= count; ++n) {
        const auto id = wordAt(header, layout::equipSkillIdOffset(shifts, n));
        const auto level = wordAt(header, layout::equipSkillLevelOffset(shifts, n));
        const auto exp = wordAt(header, layout::equipSkillExpOffset(shifts, n));
        // A slot whose words cannot all be read is ignored. If two slots hold the same id, the
        // later slot's values win.
        if (!id || !level || !exp) continue;
        for (EquipSkillRow& row : rows) {
            if (row.id != *id) continue;
            row.level = *level;
            row.exp = *exp;
        }
    }
    return rows;
}

int BasicPageLogic::difficultyIndex(std::span<const unsigned char> header) const {
    const auto stored = wordAt(header, layout::kDifficulty);
    // Stored -1..entries-2 map to indices 0..entries-1: a stored -1 gives 0 and a stored 0 gives
    // 1; anything else means no valid difficulty.
    if (!stored || *stored < -1 || *stored > kDifficultyEntries - 2) return kNoDifficulty;
    return *stored + 1;
}

void BasicPageLogic::storeDifficulty(std::span<unsigned char> header, int index) const {
    if (index < 0 || index >= kDifficultyEntries) return;
    // This is the inverse of difficultyIndex: index 0 writes -1.
    binary::writeInt32(header, layout::kDifficulty, index - 1);
}

EquipStoreResult BasicPageLogic::storeEquipSkills(std::span<unsigned char> header,
                                                  std::span<const EquipSkillCells> rows) const {
    const auto shifts = this->shifts();
    EquipStoreResult result;
    for (const EquipSkillCells& row : rows) {
        // Rows at level 0 or below are not stored, so setting a level to 0 removes that skill. The
        // rest fill the slots in row order, and rows past the slot count only add to leftOut.
        if (row.level <= 0) continue;
        if (result.stored == layout::kEquipSkillSlots) {
            ++result.leftOut;
            continue;
        }
        const int n = ++result.stored;
        binary::writeInt32(header, layout::equipSkillIdOffset(shifts, n), row.id);
        binary::writeInt32(header, layout::equipSkillLevelOffset(shifts, n), row.level);
        binary::writeInt32(header, layout::equipSkillExpOffset(shifts, n), row.exp);
    }
    binary::writeInt32(header, layout::equipSkillCountOffset(shifts), result.stored);
    // Slots past the new count are reset to id -1, level 0 and exp 0, so no entry from a longer
    // earlier list remains.
    for (int n = result.stored + 1; n <= layout::kEquipSkillSlots; ++n) {
        binary::writeInt32(header, layout::equipSkillIdOffset(shifts, n), -1);
        binary::writeInt32(header, layout::equipSkillLevelOffset(shifts, n), 0);
        binary::writeInt32(header, layout::equipSkillExpOffset(shifts, n), 0);
    }
    return result;
}

std::vector<std::int32_t> BasicPageLogic::learnedSkills(
    std::span<const unsigned char> header) const {
    const auto shifts = this->shifts();
    const int count = skillCount(header);
    // Entry 0 is set to the count once the ids are read. Ids 5, 9 and 12 give {3, 5, 9, 12};
    // reading stops at the first unreadable word, so the count covers only the ids read.
    std::vector<std::int32_t> list{0};
    for (int n = 1; n <= count; ++n) {
        const auto id = wordAt(header, layout::skillIdOffset(shifts, n));
        if (!id) break;
        list.push_back(*id);
    }
    list[0] = static_cast<std::int32_t>(list.size() - 1);
    return list;
}

std::optional<SkillPickRequest> BasicPageLogic::addRequest(
    std::span<const unsigned char> header) const {
    // Adding is offered only below capacity, and the pick starts at id 0 and level 1.
    if (skillCount(header) >= skillCapacity()) return std::nullopt;
    return SkillPickRequest{0, 1, learnedSkills(header)};
}

SkillPickRequest BasicPageLogic::modifyRequest(std::span<const unsigned char> header,
                                               const SkillRow& row, std::int32_t level) const {
    // A row without an id offset, or with an unreadable id, starts the pick at id 0.
    const auto id =
        row.idOffset >= 0 ? wordAt(header, static_cast<std::size_t>(row.idOffset)) : std::nullopt;
    return SkillPickRequest{id.value_or(0), level, learnedSkills(header)};
}

int BasicPageLogic::addSkill(std::span<unsigned char> header, std::int32_t id,
                             std::int32_t level) const {
    const auto shifts = this->shifts();
    const int count = skillCount(header);
    if (count >= skillCapacity()) return 0;
    const int c = count + 1;
    // The id and level words must both fit before the count claims the entry.
    if (!binary::fits(header.size(), layout::skillIdOffset(shifts, c), 4) ||
        !binary::fits(header.size(), layout::skillLevelOffset(shifts, c), 4) ||
        !binary::writeInt32(header, layout::skillCountOffset(shifts), c)) {
        // Returns 0 with the header unchanged when the table is full, a word would not fit, or the
        // count cannot be written. Returns 1 after the id and level are written.
        return 0;
    }
    binary::writeInt32(header, layout::skillIdOffset(shifts, c), id);
    binary::writeInt32(header, layout::skillLevelOffset(shifts, c), level);
    return 1;
}

void BasicPageLogic::modifySkill(std::span<unsigned char> header, const SkillRow& row,
                                 std::int32_t id, std::int32_t level) const {
    // A negative offset marks no word, and that word is left alone.
    if (row.idOffset >= 0) binary::writeInt32(header, static_cast<std::size_t>(row.idOffset), id);
    if (row.row.offset1 >= 0) {
        binary::writeInt32(header, static_cast<std::size_t>(row.row.offset1), level);
    }
}

int BasicPageLogic::raiseSkills(std::span<unsigned char> header, std::span<const SkillRow> rows,
                                std::int32_t level) const {
    int raised = 0;
    for (const SkillRow& row : rows) {
        if (row.row.offset1 < 0) continue;
        const auto offset = static_cast<std::size_t>(row.row.offset1);
        std::int32_t now = 0;
        // A skill that cannot be read, or is already at or above the level, is left as it is; only
        // skills raised are counted.
        if (!binary::readInt32(header, offset, now) || now >= level) continue;
        binary::writeInt32(header, offset, level);
        ++raised;
    }
    return raised;
}
