// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/save_views.h"

#include "catalogue/catalogue_kind.h"
#include "catalogue/game_catalogue.h"
#include "catalogue/script_text.h"
#include "edit/basic_page_logic.h"
#include "edit/save_editor.h"
#include "res/field_names.h"
#include "res/strings.h"
#include "save/binary_access.h"
#include "save/save_derived.h"
#include "save/save_layout.h"

namespace save_views {

// These checks tie the English name tables to the page's row and entry counts, so a row added to
// one table and not the other fails to build instead of indexing past a table.
static_assert(field_names::kValueNames.size() == basic_page::kValueRowCount);
static_assert(field_names::kDifficultyValues.size() == basic_page::kDifficultyEntries);

namespace {

// The word at offset, 0 when it does not lie in the header.
std::int32_t wordAt(std::span<const unsigned char> header, std::size_t offset) {
    std::int32_t value = 0;
    binary::readInt32(header, offset, value);
    return value;
}

}  // namespace

// Pairs the catalogue with the layout measured from the loaded save; the editor overloads below
// build their logic here, so they read the same offsets as a header read by itself with the same
// logic.
BasicPageLogic pageLogic(const SaveEditor& editor) {
    return {editor.catalogue(), basic_page::layoutOf(editor.save())};
}

std::vector<BasicValue> basicValues(const SaveEditor& editor) {
    return basicValues(save_views::pageLogic(editor), editor.save().headerBytes());
}

std::vector<BasicValue> basicValues(const BasicPageLogic& logic,
                                    std::span<const unsigned char> header) {
    std::vector<BasicValue> values;
    const auto rows = logic.valueRows();
    // The loop stops at the shorter of the logic's rows and the name table, so a layout that
    // yields more rows than names drops the extra rows instead of reading past kValueNames; each
    // value is the word at the row's offset1.
    for (std::size_t r = 0; r < rows.size() && r < field_names::kValueNames.size(); ++r) {
        const std::int32_t offset = rows[r].offset1;
        values.push_back({field_names::kValueNames[r], rows[r].label, offset,
                          wordAt(header, static_cast<std::size_t>(offset))});
    }
    return values;
}

Difficulty difficulty(const SaveEditor& editor) {
    return difficulty(save_views::pageLogic(editor), editor.save().headerBytes(), editor.state());
}

Difficulty difficulty(const BasicPageLogic& logic, std::span<const unsigned char> header,
                      const AppState& state) {
    Difficulty result;
    // The raw word is read even when no box entry matches it, so a value the box lacks is still
    // reported.
    result.stored = wordAt(header, layout::kDifficulty);
    result.index = logic.difficultyIndex(header);
    if (result.index != basic_page::kNoDifficulty) {
        result.name = field_names::kDifficultyValues[static_cast<std::size_t>(result.index)];
        result.label =
            scriptText(state, strings::kDifficultyNames[static_cast<std::size_t>(result.index)]);
    } else {
        // Whatever kNoDifficulty holds, callers see -1 for no entry, and name and label stay
        // empty.
        result.index = -1;
    }
    return result;
}

std::string variantName(int variant) {
    // Any nonzero variant picks the kOstrel name and zero picks kHalvet; for example, variant 2
    // gives the same name as variant 1.
    return field_names::kVariantNames[variant != 0 ? layout::kOstrel : layout::kHalvet];
}

// Likewise any nonzero script picks entry 1 and zero picks entry 0.
std::string scriptName(int script) { return field_names::kScriptNames[script != 0 ? 1 : 0]; }

GoodsTotals goodsTotals(const SaveEditor& editor) {
    GoodsTotals totals;
    const SItemList& goods = editor.save().itemList();
    for (int i = 0; i < goods.size(); ++i) {
        const std::int32_t quantity = goods.ListAt(i).y;
        // A quantity of 0 or below counts as not owned; for example, quantities 3, 0, -1 and 5
        // give 2 kinds and 8 units.
        if (quantity <= 0) continue;
        ++totals.kinds;
        totals.units += quantity;
    }
    return totals;
}

GoodsTotals goodsTotals(const GameCatalogue* catalogue, const ItemCountTable& counts) {
    GoodsTotals totals;
    // Without a catalogue there is no goods list, so the totals stay zero.
    if (catalogue == nullptr) return totals;
    // The goods list's rows: stackable catalogue items with a quantity entry.
    for (int row = 0; row < catalogue->count(kKindItem); ++row) {
        const ItemData& item = catalogue->item(row);
        // Only items the goods list shows are counted, so these totals agree with the list rather
        // than with every quantity entry.
        if (!SaveDerived::listedAsGoods(item)) continue;
        const std::int32_t quantity = counts[static_cast<std::size_t>(item.id)].y;
        if (quantity <= 0) continue;
        ++totals.kinds;
        totals.units += quantity;
    }
    return totals;
}

}  // namespace save_views
