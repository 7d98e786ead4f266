/*
 * Builds the read-only views the command-line tool prints of a save: labelled header words, the
 * difficulty, display names for the variant and script, and goods totals. Most views come in two
 * overloads: a session form that takes the page logic, header bytes, state or item list out of a
 * CliSession and hands them on, and a form taking those parts directly. Header words go through
 * wordAt, so an offset the header does not hold reads as 0 instead of failing, and none of these
 * views writes to the save.
 */
#include "tools/cli/save_views.h"

#include "catalogue/catalogue_kind.h"
#include "catalogue/game_catalogue.h"
#include "catalogue/script_text.h"
#include "edit/basic_page_logic.h"
#include "res/strings.h"
#include "save/binary_access.h"
#include "save/save_layout.h"
#include "tools/cli/cli_session.h"
#include "tools/cli/cli_texts.h"
#include "tools/cli/param_fields.h"

namespace save_views {

namespace {

// The word at offset, 0 when it does not lie in the header.
std::int32_t wordAt(std::span<const unsigned char> header, std::size_t offset) {
    std::int32_t value = 0;
    binary::readInt32(header, offset, value);
    return value;
}

}  // namespace

std::vector<BasicValue> basicValues(const CliSession& session) {
    return basicValues(session.pageLogic(), session.save().headerBytes());
}

std::vector<BasicValue> basicValues(const BasicPageLogic& logic,
                                    std::span<const unsigned char> header) {
    std::vector<BasicValue> values;
    const auto rows = logic.valueRows();
    // Stops at whichever runs out first, the logic's rows or the value names, so unnamed rows are
    // not shown.
    for (std::size_t r = 0; r < rows.size() && r < cli_texts::kValueNames.size(); ++r) {
        const std::int32_t offset = rows[r].offset1;
        values.push_back({cli_texts::kValueNames[r], rows[r].label, offset,
                          wordAt(header, static_cast<std::size_t>(offset))});
    }
    return values;
}

Difficulty difficulty(const CliSession& session) {
    return difficulty(session.pageLogic(), session.save().headerBytes(), session.state());
}

Difficulty difficulty(const BasicPageLogic& logic, std::span<const unsigned char> header,
                      const AppState& state) {
    Difficulty result;
    // The raw stored word is kept even when it maps to no known difficulty.
    result.stored = wordAt(header, layout::kDifficulty);
    result.index = logic.difficultyIndex(header);
    // When no difficulty matches, index becomes -1, and name and label keep their defaults.
    if (result.index != basic_page::kNoDifficulty) {
        result.name = param_fields::difficultyName(result.index);
        result.label =
            scriptText(state, strings::kDifficultyNames[static_cast<std::size_t>(result.index)]);
    } else {
        result.index = -1;
    }
    return result;
}

std::string variantName(int variant) {
    // Any nonzero variant gets the kOstrel name and zero gets the kHalvet name.
    return cli_texts::kVariantNames[variant != 0 ? layout::kOstrel : layout::kHalvet];
}

// Same rule for scripts: nonzero picks entry 1, zero entry 0.
std::string scriptName(int script) { return cli_texts::kScriptNames[script != 0 ? 1 : 0]; }

GoodsTotals goodsTotals(const CliSession& session) {
    GoodsTotals totals;
    const SItemList& goods = session.save().itemList();
    for (int i = 0; i < goods.size(); ++i) {
        // The y member carries the quantity; rows at zero or below are not counted as held goods.
        const std::int32_t quantity = goods.ListAt(i).y;
        if (quantity <= 0) continue;
        ++totals.kinds;
        totals.units += quantity;
    }
    return totals;
}

GoodsTotals goodsTotals(const GameCatalogue* catalogue, const ItemCountTable& counts) {
    GoodsTotals totals;
    // With no catalogue the totals stay at their defaults.
    if (catalogue == nullptr) return totals;
    // The goods list's rows: stackable catalogue items with a quantity entry.
    for (int row = 0; row < catalogue->count(kKindItem); ++row) {
        const ItemData& item = catalogue->item(row);
        // The id check keeps the index into counts inside its kItemCountKinds entries;
        // non-stackable items have no goods row.
        if (!isStackableCategory(item.category) || item.id < 0 || item.id >= kItemCountKinds)
            continue;
        const std::int32_t quantity = counts[static_cast<std::size_t>(item.id)].y;
        if (quantity <= 0) continue;
        ++totals.kinds;
        totals.units += quantity;
    }
    return totals;
}

}  // namespace save_views
