// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "save/save_layout.h"

class GameCatalogue;
class SaveFile;
struct AppState;

// The rules of the basic-parameters page over a header block, without widgets:
// which rows the three lists show and to which header words they are bound, the
// difficulty box, the rebuild of the equip-skill table and the skill commands.
//
// Every header word goes through the bounds-checked int32 accessors, and counts
// read from the header are capped by the table they count, so a damaged header
// never makes the page read or write outside the block.
namespace basic_page {

// Rows of the value list: 12 party values, then 5 companion values.
constexpr int kValueRowCount = 17;

// Difficulty box entries; the stored value is the index minus one.
constexpr int kDifficultyEntries = 4;
constexpr int kNoDifficulty = -1;  // box index when the stored value is none of them

// Skill ids the game keeps for itself: not shown, left as they are.
constexpr bool isShownSkillId(std::int32_t id) { return id >= 80 && !(id >= 100 && id <= 199); }

// A row whose columns 1 to 3 are bound to header words (-1 = not bound).
struct BoundRow {
    std::string label;
    std::int32_t offset1 = -1;
    std::int32_t offset2 = -1;
    std::int32_t offset3 = -1;
    bool operator==(const BoundRow&) const = default;
};

// A shown entry of the skill table: its label, the words its level and use count
// are bound to, and the word that holds its id (the row's item data).
struct SkillRow {
    BoundRow row;
    std::int32_t idOffset = -1;
    bool operator==(const SkillRow&) const = default;
};

// One row per equipment skill of the catalogue; values unset show an empty cell.
struct EquipSkillRow {
    std::string name;
    std::int32_t id = 0;
    std::optional<std::int32_t> level;
    std::optional<std::int32_t> exp;
    bool operator==(const EquipSkillRow&) const = default;
};

// What the user left in an equip-skill row's cells.
struct EquipSkillCells {
    std::int32_t id = 0;
    std::int32_t level = 0;
    std::int32_t exp = 0;
};

struct EquipStoreResult {
    int stored = 0;   // entries written into the table
    int leftOut = 0;  // rows above level 0 for which the table had no slot
};

// What a header block was measured with: the variant that decides the companion
// words and names and the skill table's capacity, and the shifts of its tables.
struct HeaderLayout {
    int variant = layout::kHalvet;
    layout::Shifts shifts{0, 0, 0, 0};
};
// The layout of the loaded save's header, whatever the menu has chosen since.
HeaderLayout layoutOf(const SaveFile& save);

// The picker's inputs for a skill command.
struct SkillPickRequest {
    std::int32_t value = 0;   // skill preselected
    std::int32_t number = 1;  // level shown
    // The learned skills as a counted list (count, then ids), capped to the table.
    std::vector<std::int32_t> excluded;
};

}  // namespace basic_page

class BasicPageLogic {
  public:
    // Labels follow the state's script at each call; skill names and equipment
    // skills come from the catalogue. Without a header layout the rows follow the
    // state's current variant and offsets, which is right only while no save is
    // loaded: a page over a header uses the layout it was measured with.
    explicit BasicPageLogic(const GameCatalogue& catalogue);
    BasicPageLogic(const GameCatalogue& catalogue, const basic_page::HeaderLayout& header);

    void setHeaderLayout(const basic_page::HeaderLayout& header) { header_ = header; }
    void clearHeaderLayout() { header_.reset(); }

    // ---- Header block into the page ----

    // The 17 value rows with labels in the current script; the companion rows take
    // their names and words from the header's variant.
    std::vector<basic_page::BoundRow> valueRows() const;
    // The header word of each value row, in the same order, without the labels.
    std::array<std::int32_t, basic_page::kValueRowCount> valueOffsets() const;
    // Shown entries 1..skillCount of the skill table, skillCount capped to the table.
    std::vector<basic_page::SkillRow> skillRows(std::span<const unsigned char> header) const;
    // Every catalogue equipment skill in catalogue order, with the level and
    // experience of the last table entry that names it.
    std::vector<basic_page::EquipSkillRow> equipSkillRows(
        std::span<const unsigned char> header) const;
    // Box index of the stored difficulty, or kNoDifficulty.
    int difficultyIndex(std::span<const unsigned char> header) const;

    // ---- Page into the header block ----

    // Writes index - 1 for an index 0..3; anything else writes nothing.
    void storeDifficulty(std::span<unsigned char> header, int index) const;
    // Rebuilds the equip-skill table from the rows in their order: every row above
    // level 0 becomes an entry while slots last, the rest of the 99 slots become id
    // -1, level 0, experience 0.
    basic_page::EquipStoreResult storeEquipSkills(
        std::span<unsigned char> header, std::span<const basic_page::EquipSkillCells> rows) const;

    // ---- Skill commands ----

    // Entries the skill table can hold in the header's variant.
    int skillCapacity() const;
    // skillCount capped to 0..skillCapacity().
    int skillCount(std::span<const unsigned char> header) const;
    std::vector<std::int32_t> learnedSkills(std::span<const unsigned char> header) const;

    // Picker inputs for "增加"; none when the table is full.
    std::optional<basic_page::SkillPickRequest> addRequest(
        std::span<const unsigned char> header) const;
    // Picker inputs for "修改" of a shown row.
    basic_page::SkillPickRequest modifyRequest(std::span<const unsigned char> header,
                                               const basic_page::SkillRow& row,
                                               std::int32_t level) const;
    // Appends a learned skill; its use-count word keeps what it held. 1 done, 0 the
    // table is full.
    int addSkill(std::span<unsigned char> header, std::int32_t id, std::int32_t level) const;
    // Gives a shown row another skill and level.
    void modifySkill(std::span<unsigned char> header, const basic_page::SkillRow& row,
                     std::int32_t id, std::int32_t level) const;

    // 全部升到: every row's level below level becomes level; a higher one stays, as
    // "raise to" says. Answers how many rows were raised.
    int raiseSkills(std::span<unsigned char> header, std::span<const basic_page::SkillRow> rows,
                    std::int32_t level) const;

    // The script of the row labels; the catalogue's when never set.
    void setScript(int script) { script_ = script; }

  private:
    int labelScript() const;
    // The header's variant; without a header, the variant whose lists are loaded.
    int variant() const;
    layout::Shifts shifts() const;

    const GameCatalogue& catalogue_;
    std::optional<basic_page::HeaderLayout> header_;
    std::optional<int> script_;
};
