#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/app_state.h"
#include "catalogue/catalogue_kind.h"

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

    explicit GameCatalogue(AppState& state);

    // Folder that holds hlvt_data/ and ostr_data/; empty (the default) means the
    // program folder.
    void setDataRoot(std::string folder);

    // Reads the five lists of the variant and script unless that pair is loaded
    // already; sets the state's variant offsets when it reads.
    void load(int variant, int script);

    // Row of an id in the kind's table, or kAbsent.
    int rowOf(int kind, int id) const;
    int count(int kind) const;

    // Records by row; a row outside 0..count-1 throws std::out_of_range.
    const SoulData& soul(int row) const;
    const ItemData& item(int row) const;
    const SkillData& skill(int row) const;
    const SkillData& equipSkill(int row) const;
    const ItemSkillData& itemSkill(int row) const;

    int loadedVariant() const { return loadedVariant_; }
    int loadedScript() const { return loadedScript_; }
    AppState& state() const { return state_; }

private:
    AppState& state_;
    std::string dataRoot_;
    int loadedVariant_ = -1;
    int loadedScript_ = 0;
    // The implementation adds its tables, maps and counts here.
};
