#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class GameCatalogue;

// What the picker offers: souls, skills or kinds of item attribute, narrowed by a
// category. Holds no widget; CComboDialog shows what it answers.
namespace picker {

// Modes are catalogue kinds.
constexpr int kModeSoul = 2;
constexpr int kModeSkill = 3;
constexpr int kModeAttribute = 10;

// Category code of "全部": every entry.
constexpr int kAllCategories = -1;

// Skill ids the picker offers; the others are the game's own.
constexpr int kFirstSkillLow = 80;
constexpr int kLastSkillLow = 99;
constexpr int kFirstSkillHigh = 201;
constexpr int kLastSkillHigh = 999;

constexpr bool isOfferedSkillId(int id) {
    return (id >= kFirstSkillLow && id <= kLastSkillLow) ||
           (id >= kFirstSkillHigh && id <= kLastSkillHigh);
}

struct Category {
    std::string text;
    int code = kAllCategories;
    bool operator==(const Category&) const = default;
};

struct Entry {
    std::string text;
    std::int32_t value = 0;
    bool operator==(const Entry&) const = default;
};

// The entries of one category in table order, and the one to preselect.
struct Entries {
    std::vector<Entry> entries;
    int selected = -1;  // index into entries; -1 none
};

// The entries a typed filter keeps, in their order, the first of them selected. White
// space around the filter does not count, and a filter of nothing keeps every entry
// with its preselection. Any other text keeps the entries whose shown name holds it,
// or holds alsoAs (the filter as the current script writes it), ASCII letters in
// either case; digits too match only the name, as the list shows no ids.
Entries filterEntries(const Entries& all, std::string_view filter, std::string_view alsoAs = {});

// The number at the start of a text: optional white space and sign, decimal digits
// up to the first non-digit; 0 without digits; clamped to the int32 range. The
// same rule as a list cell's number, read by the same reader.
std::int32_t parseNumber(std::string_view text);

}  // namespace picker

class PickerLogic {
  public:
    // excluded is a counted id list (a count, then that many ids) whose skills are
    // not offered; its size bounds the read, so a damaged count never reads past it.
    PickerLogic(const GameCatalogue& catalogue, int mode, std::int32_t currentValue,
                std::span<const std::int32_t> excluded = {});

    // "全部" first, then the mode's categories; texts in the current script.
    std::vector<picker::Category> categories() const;

    // The entries that pass for a category code, with the last one whose value is
    // the current value preselected.
    picker::Entries entries(int categoryCode) const;
    // Those entries narrowed by a typed filter, as picker::filterEntries keeps them;
    // simplified characters typed under the traditional script still find their names.
    picker::Entries entries(int categoryCode, std::string_view filter) const;

    int mode() const { return mode_; }
    std::int32_t currentValue() const { return currentValue_; }

  private:
    bool isExcluded(std::int32_t id) const;

    const GameCatalogue& catalogue_;
    int mode_;
    std::int32_t currentValue_;
    std::span<const std::int32_t> excluded_;
};
