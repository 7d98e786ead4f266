// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/picker_logic.h"

#include <algorithm>
#include <cctype>

#include "catalogue/catalogue_kind.h"
#include "catalogue/game_catalogue.h"
#include "catalogue/script_text.h"
#include "edit/list_cell_number.h"
#include "edit/text_match.h"
#include "res/picker_item_texts.h"
#include "res/strings.h"

namespace picker {

namespace {

// isspace gets the byte as unsigned char, because a negative char, such as any UTF-8 byte above
// 0x7F, is undefined for it. Multibyte characters therefore pass untouched.
std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

Entries filterEntries(const Entries& all, std::string_view filter, std::string_view alsoAs) {
    const std::string_view needle = trimmed(filter);
    // An empty or all-blank filter returns the input unchanged, preselection included.
    if (needle.empty()) return all;
    // A blank converted form is not used, because an empty text would be contained in every name
    // and keep everything.
    const std::string_view converted = trimmed(alsoAs);
    Entries out;
    for (const Entry& entry : all.entries) {
        // Only what the list shows: an entry's value (its id) is not on screen.
        const bool kept =
            text_match::containsIgnoringCase(entry.text, needle) ||
            (!converted.empty() && text_match::containsIgnoringCase(entry.text, converted));
        if (kept) out.entries.push_back(entry);
    }
    // The old preselection index need not point at the same entry after narrowing, so the first
    // kept entry is selected instead, or -1 when nothing is kept.
    out.selected = out.entries.empty() ? -1 : 0;
    return out;
}

// The picker and list cells share one reader, so the same text gives the same number in both. For
// example, " -12abc" reads as -12 and "abc" reads as 0.
std::int32_t parseNumber(std::string_view text) { return cell_number::parse(text); }

}  // namespace picker

namespace {

template <std::size_t N>
void appendCategories(std::vector<picker::Category>& out, int script,
                      const std::array<picker_item_texts::CategoryText, N>& table) {
    // Each table row becomes a category whose text is converted to the given script and whose code
    // is kept as is.
    for (const auto& row : table) out.push_back({scriptText(script, row.text), row.code});
}

bool inCategory(int categoryCode, int recordCategory) {
    // kAllCategories (-1) passes every record; any other code must equal the record's category.
    return categoryCode == picker::kAllCategories || recordCategory == categoryCode;
}

}  // namespace

// The catalogue is held by reference and excluded as a span, so both must outlive this object.
PickerLogic::PickerLogic(const GameCatalogue& catalogue, int mode, std::int32_t currentValue,
                         std::span<const std::int32_t> excluded)
    : catalogue_(catalogue), mode_(mode), currentValue_(currentValue), excluded_(excluded) {}

std::vector<picker::Category> PickerLogic::categories() const {
    // Built-in texts in the script the names are read in.
    const int script = catalogue_.loadedScript();
    std::vector<picker::Category> out;
    out.push_back({scriptText(script, strings::kPickerAll), picker::kAllCategories});
    // Any mode without a category table offers only "全部".
    switch (mode_) {
        case picker::kModeAttribute:
            appendCategories(out, script, picker_item_texts::kAttributeCategories);
            break;
        case picker::kModeSoul:
            appendCategories(out, script, picker_item_texts::kSoulCategories);
            break;
        case picker::kModeSkill:
            appendCategories(out, script, picker_item_texts::kSkillCategories);
            break;
        default:
            break;
    }
    return out;
}

bool PickerLogic::isExcluded(std::int32_t id) const {
    // An empty span has no count word, so nothing is excluded.
    if (excluded_.empty()) return false;
    // The count comes from the save; the ids never reach past the list's size.
    const std::size_t available = excluded_.size() - 1;
    const std::size_t count =
        excluded_[0] <= 0 ? 0 : std::min(static_cast<std::size_t>(excluded_[0]), available);
    const auto ids = excluded_.subspan(1, count);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

picker::Entries PickerLogic::entries(int categoryCode, std::string_view filter) const {
    // The filter goes both as typed and converted to the loaded script, and filterEntries keeps a
    // name that matches either one.
    return picker::filterEntries(entries(categoryCode), filter,
                                 scriptText(catalogue_.loadedScript(), filter));
}

picker::Entries PickerLogic::entries(int categoryCode) const {
    picker::Entries out;
    auto add = [&](const std::string& text, std::int32_t value) {
        // Every added entry whose value equals currentValue_ overwrites selected, so the last
        // match wins.
        if (value == currentValue_) out.selected = static_cast<int>(out.entries.size());
        out.entries.push_back({text, value});
    };
    switch (mode_) {
        case picker::kModeAttribute:
            for (int row = 0; row < catalogue_.count(kKindItemSkill); ++row) {
                const ItemSkillData& skill = catalogue_.itemSkill(row);
                if (inCategory(categoryCode, skill.type))
                    add(skill.text, attributeKey(skill.type, skill.id));
            }
            break;
        case picker::kModeSkill:
            for (int row = 0; row < catalogue_.count(kKindSkill); ++row) {
                const SkillData& skill = catalogue_.skill(row);
                // Ids outside the offered ranges are skipped before the exclusion check.
                if (!picker::isOfferedSkillId(skill.id)) continue;
                // An excluded skill is still listed when it is the current value, so the value
                // being edited stays in the list and preselected.
                if (skill.id != currentValue_ && isExcluded(skill.id)) continue;
                if (inCategory(categoryCode, skill.category)) add(skill.name, skill.id);
            }
            break;
        case picker::kModeSoul:
            for (int row = 0; row < catalogue_.count(kKindSoul); ++row) {
                const SoulData& soul = catalogue_.soul(row);
                if (inCategory(categoryCode, soul.category)) add(soul.name, soul.id);
            }
            break;
        default:
            // Any other mode gives no entries and no selection.
            break;
    }
    return out;
}
