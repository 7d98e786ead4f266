// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/basic_page_logic.h"
#include "edit/save_views.h"
#include "save/save_layout.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/cli_messages.h"
#include "tools/cli/commands.h"

namespace cli_commands {

int info(const CliOptions& options, const CliFiles& files, std::ostream& out, std::ostream& err) {
    CliSession session(options);
    if (!session.open(files.save, err)) return cli_exit::kFile;
    const SaveFile& save = session.save();

    out << "file: " << cli_messages::printable(files.save) << '\n';
    out << "variant: " << save_views::variantName(save.variant()) << '\n';
    out << "header size: " << save.HeaderSize() << '\n';
    out << "table counts:";
    for (int t = 0; t < layout::kTableCount; ++t) out << ' ' << save.TableCount(t);
    out << '\n';
    out << "trailing length: " << save.trailingBytes().size() << '\n';
    for (const save_views::BasicValue& value : save_views::basicValues(session.editor()))
        out << value.name << ": " << value.value << '\n';
    const save_views::Difficulty difficulty = save_views::difficulty(session.editor());
    out << "difficulty: " << (difficulty.name.empty() ? "?" : difficulty.name) << " ("
        << difficulty.stored << ")\n";

    const save_views::GoodsTotals goods = save_views::goodsTotals(session.editor());
    out << "items: " << save.equipList().size() << '\n';
    out << "goods: " << goods.kinds << " kinds, " << goods.units << " units\n";
    out << "souls: " << save.TableCount(layout::kSoulTable) << '\n';
    // The table's entries, and how many of them the page and dump show.
    const BasicPageLogic logic = session.pageLogic();
    out << "skills: " << logic.skillCount(save.headerBytes()) << " entries, "
        << logic.skillRows(save.headerBytes()).size()
        << " shown (ids below 80 and 100..199 are the game's own)\n";
    return cli_exit::kOk;
}

}  // namespace cli_commands
