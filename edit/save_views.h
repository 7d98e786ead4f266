// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "edit/basic_page_logic.h"
#include "save/item_lists.h"

class GameCatalogue;
class SaveEditor;
struct AppState;

// The basic parameters of the opened save as the basic-parameters page shows
// them, with the English names of exports beside the page's labels.
namespace save_views {

// The basic page's rules over the save's header, as it was measured.
BasicPageLogic pageLogic(const SaveEditor& editor);

struct BasicValue {
    std::string name;   // as `set` takes it
    std::string label;  // the page's label in the chosen script
    std::int32_t offset = 0;
    std::int32_t value = 0;
};

// The 17 rows of the page's value list, in its order.
std::vector<BasicValue> basicValues(const SaveEditor& editor);
// The same from a header read by itself, measured as logic says.
std::vector<BasicValue> basicValues(const BasicPageLogic& logic,
                                    std::span<const unsigned char> header);

struct Difficulty {
    std::int32_t stored = 0;
    int index = -1;     // the box index, or -1 for a value the box does not have
    std::string name;   // English; empty without an index
    std::string label;  // the box's text in the chosen script; empty without an index
};
Difficulty difficulty(const SaveEditor& editor);
Difficulty difficulty(const BasicPageLogic& logic, std::span<const unsigned char> header,
                      const AppState& state);

std::string variantName(int variant);
std::string scriptName(int script);

// Goods: the kinds owned and the units over all of them.
struct GoodsTotals {
    int kinds = 0;
    std::int64_t units = 0;
};
GoodsTotals goodsTotals(const SaveEditor& editor);
// The same from the quantities per kind, over the goods the catalogue lists.
GoodsTotals goodsTotals(const GameCatalogue* catalogue, const ItemCountTable& counts);

}  // namespace save_views
