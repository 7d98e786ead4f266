// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "catalogue/catalogue_kind.h"
#include "catalogue/data_list_reader.h"

class ListTextDecoder;

// Records of the five data lists. Texts are UTF-8, decoded once at load.
struct SoulData {
    std::int32_t id = 0;
    std::string name;
    std::int32_t value2 = 0, value3 = 0, value4 = 0;
    std::int32_t category = 0;
    std::int32_t value6 = 0;
    std::string text;
};

struct ItemData {
    std::int32_t id = 0;
    std::string name;
    std::string text2;
    float real3 = 0;
    std::string text4;
    std::int32_t value5 = 0;
    std::string text6;
    std::int32_t category = 0;
    std::int32_t value8 = 0, value9 = 0, value10 = 0, value11 = 0;
    std::string text12;
};

// Skills and equipment skills share one layout.
struct SkillData {
    std::int32_t id = 0;
    std::int32_t value1 = 0;
    std::string name;
    std::int32_t value3 = 0;
    std::string text4;
    std::int32_t value5 = 0;
    std::int32_t category = 0;
};

struct ItemSkillData {
    std::int32_t id = 0;
    std::int32_t type = 0;
    std::string text;
    std::string text3;
};

// What the editor knows about the game for one variant and one script.
class GameCatalogue {
  public:
    static constexpr int kAbsent = -1;

    GameCatalogue();

    // Folder that holds hlvt_data/ and ostr_data/; empty (the default) means the
    // program's data folder (dataFolder()). A new folder makes the next load read,
    // whatever pair it asks.
    void setDataRoot(std::string folder);
    const std::string& dataRoot() const { return dataRoot_; }

    // Reads the five lists of the variant and script unless that pair is loaded
    // already. Texts::Skipped reads their ids and numbers and leaves every text
    // empty, for work that shows none (their decoding is most of a load); a later
    // load that wants the texts reads the lists again.
    enum class Texts { Decoded, Skipped };
    void load(int variant, int script, Texts texts = Texts::Decoded);

    // Row of an id in the kind's table, or kAbsent.
    int rowOf(int kind, int id) const;
    int count(int kind) const;

    // Records by row; a row outside 0..count-1 throws std::out_of_range.
    const SoulData& soul(int row) const;
    const ItemData& item(int row) const;
    const SkillData& skill(int row) const;
    const SkillData& equipSkill(int row) const;
    const ItemSkillData& itemSkill(int row) const;

    // A list of the last load that was refused or not read whole: its path and
    // what happened (the rows that fit still stand when cut).
    struct ListProblem {
        enum class Kind { Missing, NotRegular, TooLarge, Cut };
        std::string file;
        Kind kind = Kind::Cut;
        int rowLimit = 0;  // the table's capacity
    };
    const std::vector<ListProblem>& listProblems() const { return listProblems_; }

    // The pair of the last load (-1 and 0 before any). The names are in the loaded
    // script, and so are the built-in texts shown beside them.
    int loadedVariant() const { return loadedVariant_; }
    int loadedScript() const { return loadedScript_; }

  private:
    void loadSouls(const std::string& file, const ListTextDecoder& decoder);
    void loadItems(const std::string& file, const ListTextDecoder& decoder);
    void loadSkills(const std::string& file, const ListTextDecoder& decoder, int kind,
                    std::vector<SkillData>& table);
    void loadItemSkills(const std::string& file, const ListTextDecoder& decoder);
    // The list's rows, at most capacity of them, read into rowScratch_; valid until
    // the next read.
    std::span<const DataRow> readRows(const std::string& file, int capacity, int columns);
    // The kind's map, created on first use, with every entry absent.
    std::vector<std::int32_t>& clearedMap(int kind, int size);

    std::string dataRoot_;
    int loadedVariant_ = -1;
    int loadedScript_ = 0;
    bool hasLoaded_ = false;  // the first load reads whatever pair it asks for
    Texts loadedTexts_ = Texts::Decoded;
    // Capacities reserved once by the constructor; rows past a count are stale.
    std::vector<SoulData> souls_;
    std::vector<ItemData> items_;
    std::vector<SkillData> skills_;
    std::vector<SkillData> equipSkills_;
    std::vector<ItemSkillData> itemSkills_;
    std::array<std::vector<std::int32_t>, kKindCount> maps_;  // empty: the kind has no map
    std::array<std::int32_t, kKindCount> counts_{};
    // Raw rows of the list being loaded, kept between loads so a reload reuses them.
    std::vector<DataRow> rowScratch_;
    std::vector<ListProblem> listProblems_;
};
