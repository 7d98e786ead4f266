// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/catalogue_kind.h"
#include "catalogue/catalogue_limits.h"
#include "catalogue/entry_text.h"
#include "catalogue/game_catalogue.h"
#include "edit/item_dialog_logic.h"
#include "save/save_layout.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/commands.h"
#include "tools/cli/item_rules.h"
#include "tools/cli/value_parse.h"

// A new equipment item as the item dialog makes one: an item of the dialog's item
// box, a soul of its soul box, attributes appended as its attribute command does.
namespace cli_commands {
namespace {

// Returns true only when the whole text parses as a signed 32-bit number; otherwise it reports,
// under the field name in what, whether the number was too large for 32 bits or was not a number
// at all.
bool parseNumber(const std::string& file, const std::string& text, const char* what,
                 std::int32_t& value, std::ostream& err) {
    const int parsed = cli_parse::parseInt32(text, value);
    if (parsed == cli_parse::kParsed) return true;
    reportError(
        err, file,
        std::string(what) + " '" + text + "' " +
            (parsed == cli_parse::kOutOfRange ? "is outside 32 bits" : "is not a whole number"));
    return false;
}

// Sets record.kind only when the id parses and item_rules::kindRefusal returns an empty text; a
// non-empty refusal is printed as it stands, and the record is left unchanged.
bool setKind(const CliSession& session, const std::string& file, const std::string& text,
             CItem& record, std::ostream& err) {
    std::int32_t kind = 0;
    if (!parseNumber(file, text, "item id", kind, err)) return false;
    if (const std::string refusal = item_rules::kindRefusal(session.catalogue(), kind);
        !refusal.empty()) {
        reportError(err, file, refusal);
        return false;
    }
    record.kind = kind;
    return true;
}

bool setSoul(const CliSession& session, const std::string& file, const std::string& text,
             CItem& record, std::ostream& err) {
    std::int32_t soul = 0;
    if (!parseNumber(file, text, "soul id", soul, err)) return false;
    if (const std::string refusal = item_rules::itemSoulRefusal(session.catalogue(), soul);
        !refusal.empty()) {
        reportError(err, file, refusal);
        return false;
    }
    record.soulId = soul;
    return true;
}

// Takes one TYPE:ID:VALUE argument. It parses the text, checks type and id against the catalogue,
// then adds the value under the key built from type and id; each stage has its own message.
bool addAttribute(const CliSession& session, const std::string& file, const std::string& text,
                  CItem& record, std::ostream& err) {
    cli_parse::AttributeArg attribute;
    const int parsed = cli_parse::parseAttribute(text, attribute);
    if (parsed != cli_parse::kParsed) {
        reportError(err, file,
                    "attribute '" + text + "' " +
                        (parsed == cli_parse::kOutOfRange ? "has a number outside 32 bits"
                                                          : "is not TYPE:ID:VALUE"));
        return false;
    }
    if (const std::string refusal =
            item_rules::attributeRefusal(session.catalogue(), attribute.type, attribute.id);
        !refusal.empty()) {
        reportError(err, file, refusal);
        return false;
    }
    // item_dialog::addAttribute returns false when the record has no free slot, so an argument
    // past kAttributeSlots is refused here rather than dropped without a word.
    if (!item_dialog::addAttribute(record, attributeKey(attribute.type, attribute.id),
                                   attribute.value)) {
        reportError(err, file,
                    "more than " + std::to_string(kAttributeSlots) + " attributes for one item");
        return false;
    }
    return true;
}

}  // namespace

// All arguments are checked into a local record before the editor is touched, so any usage error
// returns kUsage with nothing added and nothing written.
int addItem(const CliOptions& options, const CliFiles& files, const AddItemArgs& args,
            std::ostream& out, std::ostream& err) {
    CliSession session(options);
    if (!session.openForEditing(files, err)) return cli_exit::kFile;

    CItem record;
    if (!setKind(session, files.save, args.kind, record, err)) return cli_exit::kUsage;
    // An empty soul argument skips setSoul, and soulId keeps whatever value a default-built CItem
    // has.
    if (!args.soul.empty() && !setSoul(session, files.save, args.soul, record, err))
        return cli_exit::kUsage;
    // Attributes are added in the order given, and the first bad one stops the command.
    for (const std::string& attribute : args.attributes) {
        if (!addAttribute(session, files.save, attribute, record, err)) return cli_exit::kUsage;
    }

    const SaveFile& save = session.save();
    // A failed addItem is passed to reportNoRoom, which prints it and supplies the exit code; the
    // file is not written.
    if (const EditResult added = session.editor().addItem(record); !added.ok())
        return reportNoRoom(err, files.save, added);
    if (!session.write(files.output, err)) return cli_exit::kFile;
    // AddItem appends the new record as the last row of table 1.
    out << "added item id " << save.itemAt(save.TableCount(layout::kItemTable) - 1).id << '\n';
    return cli_exit::kOk;
}

}  // namespace cli_commands
