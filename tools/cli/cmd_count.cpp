// SPDX-License-Identifier: GPL-3.0-or-later
#include <vector>

#include "catalogue/catalogue_kind.h"
#include "catalogue/entry_text.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/commands.h"
#include "tools/cli/item_rules.h"
#include "tools/cli/value_parse.h"

namespace cli_commands {
namespace {

// One parsed ITEM=N argument. entry is a row of the save's item list as goodsEntry picked it, not
// the item id.
struct CountArgument {
    int entry = 0;  // index in itemList
    std::int32_t quantity = 0;
};

// Checks one argument fully before any edit: the ITEM=N shape, a numeric item id, an item that
// goodsEntry accepts as goods, and then a quantity in 0..kMaxQuantity. For example, "12=-3" is
// refused at the range check.
bool parseCountArgument(const CliSession& session, const std::string& file, const std::string& text,
                        CountArgument& argument, std::ostream& err) {
    std::string item, quantity;
    if (cli_parse::parseAssignment(text, item, quantity) != cli_parse::kParsed) {
        reportError(err, file, "'" + text + "' is not ITEM=N");
        return false;
    }
    std::int32_t kind = 0;
    if (cli_parse::parseInt32(item, kind) != cli_parse::kParsed) {
        reportError(err, file, "'" + item + "' is not an item id");
        return false;
    }
    std::string refusal;
    // goodsEntry signals refusal with a negative row and fills refusal with the text to print.
    argument.entry = item_rules::goodsEntry(session.save(), session.catalogue(), kind, refusal);
    if (argument.entry < 0) {
        reportError(err, file, refusal);
        return false;
    }
    // Out-of-range is tested before the other failure so that a number too large for 32 bits gets
    // its own message.
    const int parsed = cli_parse::parseInt32(quantity, argument.quantity);
    if (parsed == cli_parse::kOutOfRange) {
        reportError(err, file,
                    "quantity '" + quantity + "' of item " + item + " is outside 32 bits");
        return false;
    }
    if (parsed != cli_parse::kParsed) {
        reportError(err, file,
                    "quantity '" + quantity + "' of item " + item + " is not a whole number");
        return false;
    }
    // Refused as apply refuses it: clamping would delete every unit of a negative one.
    if (argument.quantity < 0 || argument.quantity > SaveFile::kMaxQuantity) {
        reportError(err, file,
                    "quantity " + quantity + " of item " + item + " is outside 0.." +
                        std::to_string(SaveFile::kMaxQuantity));
        return false;
    }
    return true;
}

}  // namespace

// Every pair is parsed before anything changes, so one bad pair returns kUsage and the save stays
// as it was.
int count(const CliOptions& options, const CliFiles& files, const std::vector<std::string>& pairs,
          std::ostream& out, std::ostream& err) {
    CliSession session(options);
    if (!session.openForEditing(files, err)) return cli_exit::kFile;

    std::vector<CountArgument> parsed;
    for (const std::string& text : pairs) {
        CountArgument argument;
        if (!parseCountArgument(session, files.save, text, argument, err)) return cli_exit::kUsage;
        parsed.push_back(argument);
    }

    // All quantities first, then one pass, so units freed by one kind go to a later kind in
    // catalogue order.
    const SaveFile& save = session.save();
    // GoodsQuantity pairs a list row with its new quantity, in the order the arguments were given.
    std::vector<GoodsQuantity> quantities;
    quantities.reserve(parsed.size());
    for (const CountArgument& argument : parsed)
        quantities.push_back({argument.entry, argument.quantity});
    // A single setGoodsQuantities call gets every quantity at once; if it fails, reportNoRoom
    // prints the failure and supplies the exit code, and nothing is written.
    if (const EditResult applied = session.editor().setGoodsQuantities(quantities); !applied.ok())
        return reportNoRoom(err, files.save, applied);
    if (!session.write(files.output, err)) return cli_exit::kFile;

    // What each kind holds now.
    for (const CountArgument& argument : parsed) {
        // Read after the edit, so y is the count the kind holds now. An item named twice is
        // printed twice.
        const ItemCount& entry = save.itemList().ListAt(argument.entry);
        out << entry.x << ' ' << entryText(session.catalogue(), kKindItem, entry.x) << ": "
            << entry.y << '\n';
    }
    return cli_exit::kOk;
}

}  // namespace cli_commands
