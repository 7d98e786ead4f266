// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/save_views.h"

#include "catalogue/script_text.h"
#include "edit/basic_page_logic.h"
#include "edit/save_editor.h"
#include "res/field_names.h"
#include "res/strings.h"
#include "save/save_layout.h"

namespace save_views {

static_assert(field_names::kValueNames.size() == basic_page::kValueRowCount);
static_assert(field_names::kDifficultyValues.size() == basic_page::kDifficultyEntries);

BasicPageLogic pageLogic(const SaveEditor& editor) {
    return {editor.catalogue(), basic_page::layoutOf(editor.save())};
}

std::vector<BasicValue> basicValues(const SaveEditor& editor) {
    const BasicPageLogic logic = save_views::pageLogic(editor);
    std::vector<BasicValue> values;
    const auto rows = logic.valueRows();
    for (std::size_t r = 0; r < rows.size() && r < field_names::kValueNames.size(); ++r) {
        const std::int32_t offset = rows[r].offset1;
        values.push_back({field_names::kValueNames[r], rows[r].label, offset,
                          editor.save().headerInt(static_cast<std::size_t>(offset)).value_or(0)});
    }
    return values;
}

Difficulty difficulty(const SaveEditor& editor) {
    const BasicPageLogic logic = save_views::pageLogic(editor);
    Difficulty result;
    result.stored = editor.save().headerInt(layout::kDifficulty).value_or(0);
    result.index = logic.difficultyIndex(editor.save().headerBytes());
    if (result.index != basic_page::kNoDifficulty) {
        result.name = field_names::kDifficultyValues[static_cast<std::size_t>(result.index)];
        result.label = scriptText(
            editor.state(), strings::kDifficultyNames[static_cast<std::size_t>(result.index)]);
    } else {
        result.index = -1;
    }
    return result;
}

std::string variantName(int variant) {
    return field_names::kVariantNames[variant != 0 ? layout::kOstrel : layout::kHalvet];
}

std::string scriptName(int script) { return field_names::kScriptNames[script != 0 ? 1 : 0]; }

GoodsTotals goodsTotals(const SaveEditor& editor) {
    GoodsTotals totals;
    const SItemList& goods = editor.save().itemList();
    for (int i = 0; i < goods.size(); ++i) {
        const std::int32_t quantity = goods.ListAt(i).y;
        if (quantity <= 0) continue;
        ++totals.kinds;
        totals.units += quantity;
    }
    return totals;
}

}  // namespace save_views
