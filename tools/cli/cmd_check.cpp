#include "tools/cli/cli_exit.h"
#include "tools/cli/cli_messages.h"
#include "tools/cli/commands.h"
#include "tools/cli/save_check.h"

namespace cli_commands {

int check(const CliOptions& options, const CliFiles& files, std::ostream& out, std::ostream& err) {
    CliSession session(options);
    if (!session.open(files.save, err)) return cli_exit::kFile;
    const std::vector<std::string> problems = checkSave(session.save());
    const std::string shown = cli_messages::printable(files.save);
    for (const std::string& problem : problems) out << shown << ": " << problem << '\n';
    if (problems.empty()) out << shown << ": consistent\n";
    return problems.empty() ? cli_exit::kOk : cli_exit::kProblems;
}

}  // namespace cli_commands
