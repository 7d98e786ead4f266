#include "tools/cli/save_views.h"

#include "catalogue/script_text.h"
#include "edit/basic_page_logic.h"
#include "res/strings.h"
#include "save/save_layout.h"
#include "tools/cli/cli_session.h"
#include "tools/cli/cli_texts.h"
#include "tools/cli/param_fields.h"

namespace save_views {

std::vector<BasicValue> basicValues(const CliSession& session) {
    const BasicPageLogic logic = session.pageLogic();
    std::vector<BasicValue> values;
    const auto rows = logic.valueRows();
    for (std::size_t r = 0; r < rows.size() && r < cli_texts::kValueNames.size(); ++r) {
        const std::int32_t offset = rows[r].offset1;
        values.push_back({cli_texts::kValueNames[r], rows[r].label, offset,
                          session.save().headerInt(static_cast<std::size_t>(offset)).value_or(0)});
    }
    return values;
}

Difficulty difficulty(const CliSession& session) {
    const BasicPageLogic logic = session.pageLogic();
    Difficulty result;
    result.stored = session.save().headerInt(layout::kDifficulty).value_or(0);
    result.index = logic.difficultyIndex(session.save().headerBytes());
    if (result.index != basic_page::kNoDifficulty) {
        result.name = param_fields::difficultyName(result.index);
        result.label = scriptText(
            session.state(), strings::kDifficultyNames[static_cast<std::size_t>(result.index)]);
    } else {
        result.index = -1;
    }
    return result;
}

std::string variantName(int variant) {
    return cli_texts::kVariantNames[variant != 0 ? layout::kOstrel : layout::kHalvet];
}

std::string scriptName(int script) { return cli_texts::kScriptNames[script != 0 ? 1 : 0]; }

GoodsTotals goodsTotals(const CliSession& session) {
    GoodsTotals totals;
    const SItemList& goods = session.save().itemList();
    for (int i = 0; i < goods.size(); ++i) {
        const std::int32_t quantity = goods.ListAt(i).y;
        if (quantity <= 0) continue;
        ++totals.kinds;
        totals.units += quantity;
    }
    return totals;
}

}  // namespace save_views
