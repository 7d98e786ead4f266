// SPDX-License-Identifier: GPL-3.0-or-later
#include <set>
#include <string>
#include <vector>

#include "save/save_layout.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/commands.h"
#include "tools/cli/value_parse.h"

// Removing equipment items by id, as the item list's delete does.
namespace cli_commands {

// Removes equipment rows by item id. Each id is validated before any change, and every row found
// goes to a single removeItems call.
int delItem(const CliOptions& options, const CliFiles& files, const std::vector<std::string>& ids,
            std::ostream& out, std::ostream& err) {
    CliSession session(options);
    if (!session.openForEditing(files, err)) return cli_exit::kFile;

    // Every id is checked before anything changes; an id given twice goes once.
    const SEquipItemList& equipment = session.save().equipList();
    std::vector<int> rows;
    std::set<std::int32_t> seen;
    for (const std::string& text : ids) {
        std::int32_t id = 0;
        const int parsed = cli_parse::parseInt32(text, id);
        if (parsed != cli_parse::kParsed) {
            reportError(err, files.save,
                        "item id '" + text + "' " +
                            (parsed == cli_parse::kOutOfRange ? "is outside 32 bits"
                                                              : "is not a whole number"));
            return cli_exit::kUsage;
        }
        // An id that was already inserted into seen is skipped, so giving it twice neither fails
        // nor adds its rows twice.
        if (!seen.insert(id).second) continue;
        bool found = false;
        // Every equipment row with this id is collected, not only the first.
        for (int i = 0; i < equipment.size(); ++i) {
            if (equipment.ListAt(i).get().id != id) continue;
            rows.push_back(i);
            found = true;
        }
        if (!found) {
            // Runs only for an unknown id, and only to choose the message: an id found in the item
            // table that is not equipment is pointed to count.
            const bool goods = [&] {
                for (int row = 0; row < session.save().TableCount(layout::kItemTable); ++row) {
                    if (session.save().itemAt(row).id == id) return true;
                }
                return false;
            }();
            reportError(err, files.save,
                        "item id " + text +
                            (goods ? " is a unit of stackable goods; count changes those"
                                   : " is not an equipment item of the save (dump lists them)"));
            return cli_exit::kUsage;
        }
    }

    // The count printed is what the editor reports it removed, which can differ from the number of
    // ids given, for example when one id matches several rows.
    const int removed = session.editor().removeItems(rows).count;
    if (!session.write(files.output, err)) return cli_exit::kFile;
    out << "removed " << removed << (removed == 1 ? " item" : " items") << '\n';
    return cli_exit::kOk;
}

}  // namespace cli_commands
