// SPDX-License-Identifier: GPL-3.0-or-later
#include <vector>

#include "edit/save_diff.h"
#include "edit/save_dump.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/commands.h"
#include "tools/cli/diff_text.h"
#include "tools/cli/edit_apply.h"
#include "tools/cli/edit_plan.h"
#include "tools/cli/edits_input.h"

// apply: the edits a document in dump --json's shape makes to the save, checked
// whole before anything is written, then printed as diff prints them.
namespace cli_commands {

int apply(const CliOptions& options, const CliFiles& files, const std::string& edits,
          std::istream& in, std::ostream& out, std::ostream& err) {
    const std::string shown = edits_input::shownName(edits);
    DumpJson document;
    std::string reason;
    if (const int read = edits_input::read(edits, in, document, reason); read != cli_exit::kOk) {
        reportError(err, shown, reason);
        return read;
    }

    CliSession session(options);
    if (!session.openForEditing(files, err)) return cli_exit::kFile;
    const DumpJson before = dumpDocument(session.editor(), files.save);
    EditsJson check;
    const auto refuse = [&](int code) {
        reportError(err, shown,
                    check.path().empty() ? check.reason() : check.path() + ": " + check.reason());
        return code;
    };
    EditPlan plan;
    if (!readEditPlan(session, document, before, plan, check)) return refuse(cli_exit::kUsage);
    // Over the save itself, edits that change nothing leave the file alone.
    if (plan.empty() && files.output.empty()) return cli_exit::kOk;

    std::vector<std::int32_t> addedIds;
    if (const int performed = performEdits(session, plan, addedIds, check);
        performed != cli_exit::kOk) {
        return refuse(performed);
    }
    const DumpJson after = dumpDocument(session.editor(), files.save);
    if (!checkDerived(plan, addedIds, after, check)) return refuse(cli_exit::kUsage);
    if (!session.write(files.output, err)) return cli_exit::kFile;
    printDiffText(diffDocuments(before, after), out);
    return cli_exit::kOk;
}

}  // namespace cli_commands
