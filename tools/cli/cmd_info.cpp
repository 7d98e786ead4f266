// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/basic_page_logic.h"
#include "edit/save_views.h"
#include "save/save_layout.h"
#include "save/save_stream.h"
#include "save/save_summary.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/cli_messages.h"
#include "tools/cli/commands.h"

namespace cli_commands {

// The save passes once through a small buffer: info holds its header and what it
// counts, never its tables. It shows no name, so the lists' texts are not decoded.
int info(const CliOptions& options, const CliFiles& files, std::ostream& out, std::ostream& err) {
    CliSession session(options);
    SaveStream stream(session.state().saveTypeSetting, files.save);
    if (!session.openStream(stream, err, SaveSession::Lists::WithoutTexts)) return cli_exit::kFile;
    SaveSummary summary(&session.catalogue());
    SaveStream::Piece piece;
    while (stream.next(piece)) summary.take(piece);
    if (stream.result() != 1) {
        session.reportStreamFailure(stream, err);
        return cli_exit::kFile;
    }
    const std::span<const unsigned char> header = stream.header();
    const BasicPageLogic logic = session.pageLogic(stream);

    out << "file: " << cli_messages::printable(files.save) << '\n';
    out << "variant: " << save_views::variantName(stream.variant()) << '\n';
    out << "header size: " << header.size() << '\n';
    out << "table counts:";
    for (int t = 0; t < layout::kTableCount; ++t) out << ' ' << stream.count(t);
    out << '\n';
    out << "trailing length: " << stream.trailingLength() << '\n';
    for (const save_views::BasicValue& value : save_views::basicValues(logic, header))
        out << value.name << ": " << value.value << '\n';
    const save_views::Difficulty difficulty =
        save_views::difficulty(logic, header, session.state());
    out << "difficulty: " << (difficulty.name.empty() ? "?" : difficulty.name) << " ("
        << difficulty.stored << ")\n";

    const save_views::GoodsTotals goods =
        save_views::goodsTotals(&session.catalogue(), summary.counts());
    out << "items: " << summary.equipment() << '\n';
    out << "goods: " << goods.kinds << " kinds, " << goods.units << " units\n";
    out << "souls: " << stream.count(layout::kSoulTable) << '\n';
    // The table's entries, and how many of them the page and dump show.
    out << "skills: " << logic.skillCount(header) << " entries, " << logic.skillRows(header).size()
        << " shown (ids below 80 and 100..199 are the game's own)\n";
    return cli_exit::kOk;
}

}  // namespace cli_commands
