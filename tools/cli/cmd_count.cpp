#include <vector>

#include "catalogue/catalogue_kind.h"
#include "catalogue/entry_text.h"
#include "catalogue/game_catalogue.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/commands.h"
#include "tools/cli/value_parse.h"

namespace cli_commands {
namespace {

struct CountArgument {
    int entry = 0;  // index in itemList
    std::int32_t quantity = 0;
};

int entryOfKind(const SItemList& goods, std::int32_t kind) {
    for (int i = 0; i < goods.size(); ++i) {
        if (goods.kindAt(i) == kind) return i;
    }
    return -1;
}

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
    argument.entry = entryOfKind(session.save().itemList(), kind);
    if (argument.entry < 0) {
        const GameCatalogue& catalogue = session.catalogue();
        const int row = catalogue.rowOf(kKindItem, kind);
        if (row == GameCatalogue::kAbsent) {
            reportError(err, file, "unknown item id " + item);
        } else if (isStackableCategory(catalogue.item(row).category)) {
            reportError(err, file,
                        "item " + item + " (" + entryText(catalogue, kKindItem, kind) +
                            ") is stackable goods, but the save keeps quantities for ids 0.." +
                            std::to_string(kItemCountKinds - 1) + " only");
        } else {
            reportError(err, file,
                        "item " + item + " (" + entryText(catalogue, kKindItem, kind) +
                            ") is not stackable goods");
        }
        return false;
    }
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
    return true;
}

}  // namespace

int count(const CliOptions& options, const CliFiles& files, const std::vector<std::string>& pairs,
          std::ostream& out, std::ostream& err) {
    CliSession session(options);
    if (!session.openForEditing(files.save, err)) return cli_exit::kFile;

    std::vector<CountArgument> parsed;
    for (const std::string& text : pairs) {
        CountArgument argument;
        if (!parseCountArgument(session, files.save, text, argument, err)) return cli_exit::kUsage;
        parsed.push_back(argument);
    }

    // All quantities first, bounded as the consumable list bounds a typed one, then
    // one pass, so units freed by one kind go to a later kind in catalogue order.
    SaveFile& save = session.save();
    for (const CountArgument& argument : parsed)
        save.itemList().ListAt(argument.entry).y = SaveFile::clampQuantity(argument.quantity);
    if (const int applied = save.ApplyItemCounts(); applied != 1)
        return reportNoRoom(err, files.save, applied);
    if (!session.write(files.output, err)) return cli_exit::kFile;

    // What each kind holds now.
    for (const CountArgument& argument : parsed) {
        const ItemCount& entry = save.itemList().ListAt(argument.entry);
        out << entry.x << ' ' << entryText(session.catalogue(), kKindItem, entry.x) << ": "
            << entry.y << '\n';
    }
    return cli_exit::kOk;
}

}  // namespace cli_commands
