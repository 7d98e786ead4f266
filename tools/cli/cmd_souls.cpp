// SPDX-License-Identifier: GPL-3.0-or-later
#include <vector>

#include "catalogue/catalogue_kind.h"
#include "catalogue/game_catalogue.h"
#include "save/save_layout.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/commands.h"
#include "tools/cli/item_rules.h"
#include "tools/cli/value_parse.h"

// The soul list's commands: add a soul, change a row, delete rows. Rows are those
// dump shows, from 0.
namespace cli_commands {
namespace {

// Parses and checks the soul commands' arguments. Every refusal becomes one error line naming the
// save file.
class SoulArgs {
  public:
    // Holds references only, so the session, file name and stream must outlive it.
    SoulArgs(const CliSession& session, const std::string& file, std::ostream& err)
        : session_(session), file_(file), err_(err) {}

    // The error tells the two failures apart; for example "count 'x' is not a whole number".
    bool number(const std::string& text, const char* what, std::int32_t& value) const {
        const int parsed = cli_parse::parseInt32(text, value);
        if (parsed == cli_parse::kParsed) return true;
        fail(std::string(what) + " '" + text + "' " +
             (parsed == cli_parse::kOutOfRange ? "is outside 32 bits" : "is not a whole number"));
        return false;
    }

    bool soulId(const std::string& text, std::int32_t& id) const {
        if (!number(text, "soul id", id)) return false;
        // An empty refusal means the catalogue accepts the id; any other text is written as the
        // error line.
        const std::string refusal = item_rules::soulRefusal(session_.catalogue(), id);
        if (refusal.empty()) return true;
        fail(refusal);
        return false;
    }

    bool row(const std::string& text, int& row) const {
        // Rows are checked against the soul table's current count. With 3 souls, "5" gives "row 5
        // is out of range (the save has 3 souls, rows 0..2)".
        const int rows = session_.save().TableCount(layout::kSoulTable);
        const int parsed = cli_parse::parseRow(text, rows, row);
        if (parsed == cli_parse::kParsed) return true;
        if (parsed == cli_parse::kOutOfRange) {
            fail("row " + text + " is out of range (the save has " + std::to_string(rows) +
                 " souls, rows 0.." + std::to_string(rows - 1) + ")");
        } else {
            fail("row '" + text + "' is not a row number");
        }
        return false;
    }

    void fail(const std::string& reason) const { reportError(err_, file_, reason); }

  private:
    const CliSession& session_;
    const std::string& file_;
    std::ostream& err_;
};

// The count must match exactly; the error line reads "souls " plus the usage, such as "souls add
// takes ID N".
bool argumentCount(const SoulArgs& parse, const std::vector<std::string>& args, std::size_t want,
                   const char* usage) {
    if (args.size() == want) return true;
    parse.fail(std::string("souls ") + usage);
    return false;
}

}  // namespace

int souls(const CliOptions& options, const CliFiles& files, const std::string& action,
          const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CliSession session(options);
    // Only the soul table and the header are held; the rest passes from the save
    // to the written file.
    if (!session.openTableForEditing(files, layout::kSoulTable, err)) return cli_exit::kFile;
    // A reference, so TableCount reads the table as it currently stands.
    const SaveFile& save = session.save();
    const SoulArgs parse(session, files.save, err);

    if (action == "add") {
        SoulEntry soul;
        if (!argumentCount(parse, args, 2, "add takes ID N") ||
            !parse.soulId(args[0], soul.soulId) ||
            !parse.number(args[1], "count", soul.soulValue)) {
            return cli_exit::kUsage;
        }
        // The row count before adding is printed as the new row's number.
        const int before = save.TableCount(layout::kSoulTable);
        // When the table cannot grow, nothing is written and kFile is answered.
        if (!session.editor().addSoul(soul).ok()) {
            parse.fail("the soul table cannot grow");
            return cli_exit::kFile;
        }
        if (!session.write(files.output, err)) return cli_exit::kFile;
        out << "added soul row " << before << '\n';
        return cli_exit::kOk;
    }
    if (action == "set") {
        int row = 0;
        SoulEntry soul;
        if (!argumentCount(parse, args, 3, "set takes ROW ID N") || !parse.row(args[0], row) ||
            !parse.soulId(args[1], soul.soulId) ||
            !parse.number(args[2], "count", soul.soulValue)) {
            return cli_exit::kUsage;
        }
        // The row was already checked against the table's count by parse.row.
        session.editor().setSoul(row, soul);
        return session.write(files.output, err) ? cli_exit::kOk : cli_exit::kFile;
    }
    if (action == "del") {
        if (args.empty()) {
            parse.fail("souls del takes one ROW or more");
            return cli_exit::kUsage;
        }
        std::vector<int> rows;
        // Every row is parsed before any removal, so one bad row leaves the save untouched.
        for (const std::string& text : args) {
            int row = 0;
            if (!parse.row(text, row)) return cli_exit::kUsage;
            rows.push_back(row);
        }
        // The editor's count of removed souls is printed, not the number of arguments.
        const int removed = session.editor().removeSouls(std::move(rows)).count;
        if (!session.write(files.output, err)) return cli_exit::kFile;
        out << "removed " << removed << " souls\n";
        return cli_exit::kOk;
    }
    // Any action other than add, set or del is a usage error.
    parse.fail("unknown souls action '" + action + "' (add, set or del)");
    return cli_exit::kUsage;
}

}  // namespace cli_commands
