// SPDX-License-Identifier: GPL-3.0-or-later
#include <string>

#include "edit/save_diff.h"
#include "edit/save_views.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/cli_messages.h"
#include "tools/cli/cli_texts.h"
#include "tools/cli/commands.h"
#include "tools/cli/diff_text.h"

namespace cli_commands {

int diff(const CliOptions& options, const CliFiles& files, const std::string& other, bool json,
         std::ostream& out, std::ostream& err) {
    CliSession a(options);
    if (!a.open(files.save, err)) return cli_exit::kFile;
    CliSession b(options);
    if (!b.open(other, err)) return cli_exit::kFile;
    if (a.save().variant() != b.save().variant()) {
        reportError(err, other,
                    "a save of " + save_views::variantName(b.save().variant()) + ", but " +
                        cli_messages::printable(files.save) + " is one of " +
                        save_views::variantName(a.save().variant()) + "; " +
                        cli_texts::kOtherVariant);
        return cli_exit::kUsage;
    }
    const DumpJson changes = diffSaves(a.editor(), b.editor());
    if (json) {
        out << changes.dump(2, ' ', false, DumpJson::error_handler_t::replace) << '\n';
    } else {
        printDiffText(changes, out);
    }
    return diffIsEmpty(changes) ? cli_exit::kOk : cli_exit::kDiffers;
}

}  // namespace cli_commands
