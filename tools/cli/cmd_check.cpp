// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/save_layout.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/cli_messages.h"
#include "tools/cli/commands.h"
#include "tools/cli/save_check.h"

namespace cli_commands {

// The save passes once through a small buffer, checked as it goes.
int check(const CliOptions& options, const CliFiles& files, std::ostream& out, std::ostream& err) {
    CliSession session(options);
    SaveStream stream(session.state().saveTypeSetting, files.save);
    if (!session.openStream(stream, err)) return cli_exit::kFile;
    SaveChecker checker(session.catalogue(), stream.header(), stream.variant(), stream.shifts(),
                        static_cast<std::size_t>(stream.count(layout::kItemTable)));
    SaveStream::Piece piece;
    while (stream.next(piece)) checker.take(piece);
    if (stream.result() != 1) {
        session.reportStreamFailure(stream, err);
        return cli_exit::kFile;
    }
    const SaveProblems problems = checker.finish();
    const std::string shown = cli_messages::printable(files.save);
    // Damage in the tables first, then header counts outside their tables.
    for (const std::string& problem : problems.tables)
        out << shown << ": tables: " << problem << '\n';
    for (const std::string& problem : problems.header)
        out << shown << ": header: " << problem << '\n';
    if (problems.empty()) out << shown << ": consistent\n";
    return problems.empty() ? cli_exit::kOk : cli_exit::kProblems;
}

}  // namespace cli_commands
