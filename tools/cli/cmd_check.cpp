// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/cli_exit.h"
#include "tools/cli/cli_messages.h"
#include "tools/cli/commands.h"
#include "tools/cli/save_check.h"

namespace cli_commands {

int check(const CliOptions& options, const CliFiles& files, std::ostream& out, std::ostream& err) {
    CliSession session(options);
    if (!session.open(files.save, err)) return cli_exit::kFile;
    const SaveProblems problems = checkSave(session.save(), session.catalogue());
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
