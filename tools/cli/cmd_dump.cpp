// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>
#include <vector>

#include "catalogue/script_text.h"
#include "edit/basic_page_logic.h"
#include "edit/list_texts.h"
#include "edit/save_dump.h"
#include "edit/save_views.h"
#include "res/ids.h"
#include "res/strings.h"
#include "res/view_layout.h"
#include "save/save_layout.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/commands.h"

// The text dump shows the window's four pages as tab-separated tables: the page's
// title, a line of the list's column titles, then its rows as the cells read.
namespace cli_commands {
namespace {

class TableWriter {
  public:
    TableWriter(std::ostream& out, const AppState& state) : out_(out), state_(state) {}

    void page(const char* title) { out_ << '[' << scriptText(state_, title) << "]\n"; }

    template <class Columns>
    void titles(const Columns& columns) {
        std::vector<std::string> cells;
        cells.reserve(std::size(columns));
        for (const auto& column : columns) cells.push_back(scriptText(state_, column.title));
        row(cells);
    }

    // Trailing empty cells are left off, as the list shows nothing there.
    void row(const std::vector<std::string>& cells) {
        std::size_t used = cells.size();
        while (used > 0 && cells[used - 1].empty()) --used;
        for (std::size_t i = 0; i < used; ++i) out_ << (i > 0 ? "\t" : "") << cells[i];
        out_ << '\n';
    }

  private:
    std::ostream& out_;
    const AppState& state_;
};

std::string number(const std::optional<std::int32_t>& value) {
    return value ? std::to_string(*value) : std::string();
}

void basicPage(const CliSession& session, TableWriter& table) {
    const SaveFile& save = session.save();
    const auto header = save.headerBytes();
    const BasicPageLogic logic = session.pageLogic();

    table.page(strings::kTabBasic);
    table.titles(view_layout::kValueListColumns);
    for (const save_views::BasicValue& value : save_views::basicValues(session.editor()))
        table.row({value.label, std::to_string(value.value)});
    const save_views::Difficulty difficulty = save_views::difficulty(session.editor());
    table.row({scriptText(session.state(), strings::kDifficultyLabel), difficulty.label});

    table.titles(view_layout::kSkillListColumns);
    for (const basic_page::SkillRow& skill : logic.skillRows(header)) {
        table.row({skill.row.label,
                   number(save.headerInt(static_cast<std::size_t>(skill.row.offset1))),
                   number(save.headerInt(static_cast<std::size_t>(skill.row.offset2)))});
    }

    table.titles(view_layout::kEquipSkillListColumns);
    for (const basic_page::EquipSkillRow& skill : logic.equipSkillRows(header))
        table.row({skill.name, number(skill.level), number(skill.exp)});
}

void listPage(const CliSession& session, TableWriter& table, const char* title, int listId,
              int rows) {
    table.page(title);
    const auto columns = list_texts::columnsOf(listId, session.state());
    std::vector<std::string> cells;
    cells.reserve(columns.size());
    for (const auto& column : columns) cells.push_back(column.title);
    table.row(cells);
    for (int r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            cells[c] = list_texts::cellText(listId, session.save(), session.catalogue(), r,
                                            static_cast<int>(c));
        }
        table.row(cells);
    }
}

}  // namespace

int dump(const CliOptions& options, const CliFiles& files, bool json, std::ostream& out,
         std::ostream& err) {
    CliSession session(options);
    if (!session.open(files.save, err)) return cli_exit::kFile;
    if (json) {
        out << dumpJson(session.editor(), files.save) << '\n';
        return cli_exit::kOk;
    }
    const SaveFile& save = session.save();
    TableWriter table(out, session.state());
    basicPage(session, table);
    listPage(session, table, strings::kTabItems, ids::kItemList, save.equipList().size());
    listPage(session, table, strings::kTabConsumables, ids::kConsumableList,
             save.itemList().size());
    listPage(session, table, strings::kTabSouls, ids::kSoulList,
             save.TableCount(layout::kSoulTable));
    return cli_exit::kOk;
}

}  // namespace cli_commands
