// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/cli_app.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <exception>
#include <iostream>
#include <map>

#include "edit/app_state.h"
#include "files/resolve_path.h"
#include "res/build_config.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/cli_messages.h"
#include "tools/cli/cli_texts.h"
#include "tools/cli/commands.h"
#include "tools/cli/param_fields.h"

namespace {

// Made absolute before anything runs: loading the catalogue enters the program
// folder, and a relative name would then point elsewhere. Joined only, so that
// the kernel resolves ".." after a link as it does for any other program.
std::string absolutePath(const std::string& path) { return absoluteName(path); }

// Maps the names accepted by --variant to AppState values. The transformer matches them ignoring
// case, and any other name fails the parse with a usage error.
std::map<std::string, int> variantChoices() {
    return {{cli_texts::kAutomatic, AppState::kAutomatic},
            {cli_texts::kVariantNames[0], 0},
            {cli_texts::kVariantNames[1], 1}};
}

// Maps the two script names accepted by --script to the indices 0 and 1.
std::map<std::string, int> scriptChoices() {
    return {{cli_texts::kScriptNames[0], 0}, {cli_texts::kScriptNames[1], 1}};
}

// The list of fields comes from param_fields, so the help always matches the names that set
// accepts.
std::string fieldsText() { return "Fields of set: " + param_fields::fieldList() + "."; }

// Shown in the global footer and in the footer of every command that has --output.
const char* const kBackupText =
    "Backup: the first time a command writes over an existing file, the file as it was is kept "
    "beside it as FILE.bak; an existing FILE.bak is never replaced. A FILE.bak that is a folder, "
    "FIFO, socket, dangling link or a file too small to be a save holds no copy: it is left "
    "alone, the write goes on, and a warning says that no backup was kept. --no-backup writes "
    "without one.";

// Built at run time because the default wait is a numeric constant turned into text.
std::string locksText() {
    return "Hard links: a save is replaced by a new file under the name given; other names of "
           "the old file keep its old bytes, and a note on stderr says so.\n"
           "Locks and changes: an edit locks the save and the -o file; while another program "
           "holds one it waits, says so on stderr after about a second, and gives up after "
           "--wait SECONDS (default " +
           std::to_string(CliOptions::kDefaultWaitSeconds) +
           ") with exit 3. A file that another program rewrote or replaced after it was read "
           "is not written over (exit 3).";
}

// Shown in the global footer and in apply's own footer.
const char* const kEditsText =
    "Edits of apply: entries are found by name (basic), id (skills, equipSkills, items, goods) "
    "or row (souls); what is left out stays. An item without an id is added, a soul without a "
    "row, a skill not learned yet; an item with \"delete\": true beside its id is removed. "
    "variant, script, headerSize, tableCounts, trailingLength, "
    "skillCount, itemRefs, bag, table0 and table2 are the save's to decide and taken only as "
    "they are, like the names beside ids.";

// Built at run time so the stated quantity limit follows SaveFile::kMaxQuantity.
std::string exitText() {
    return "Exit codes: 0 done (diff: the saves are the same), 1 check found problems or diff "
           "found differences, 2 a wrong argument (also: a wrong edit, a quantity outside 0.." +
           std::to_string(SaveFile::kMaxQuantity) +
           ", an empty -o name, two saves of other variants), 3 the file cannot be read, is not "
           "a save or cannot be written (also: you may not write it, its backup cannot be made, "
           "another program held its lock past --wait, or it changed on disk since it was "
           "read), or standard output cannot be written (a full disk, a closed output; an edit "
           "has written the save by then), 4 the change does not fit the save (no item id is "
           "left, or a table would outgrow the largest save); with 3 and 4 from a file, nothing "
           "is written and the file is as it was, except when the file read back after the "
           "write is not what was written: then exit 3 says so, and the backup is left as it "
           "was. Stopped by a signal (HUP, INT, QUIT, TERM, "
           "PIPE and the others that end a program), the tool removes its temporary file and "
           "ends by that signal (129, 130, 131, 143 in a shell); a file size limit (ulimit -f) "
           "fails the write with exit 3. Stale temporary files of an earlier run that was "
           "killed are removed from the folder it writes in.";
}

// A command's help says what is its own and points to the rest.
const char* const kGlobalPointer =
    "The options that stand before the command (--variant, --script, --data, --no-backup) and "
    "the exit codes: crvn-cli --help.";

// The global help footer joins all five texts, one per line.
std::string footer() {
    return fieldsText() + "\n" + kBackupText + "\n" + locksText() + "\n" + kEditsText + "\n" +
           exitText();
}

// The footer of each command's own help; set after the commands exist, since a
// command takes its parent's footer when it is made.
void commandFooters(CLI::App& app) {
    // An empty filter returns every subcommand.
    for (CLI::App* command : app.get_subcommands({})) {
        std::string text;
        const std::string& name = command->get_name();
        // For example, set's footer is the field list, the backup and lock texts, then the
        // pointer, while info's footer is only the pointer.
        if (name == "set") text += fieldsText() + "\n";
        if (name == "apply") text += std::string(kEditsText) + "\n";
        // get_option_no_throw returns null for a command without --output instead of throwing, so
        // only the writing commands get the backup and lock texts.
        if (command->get_option_no_throw("--output") != nullptr) {
            text += std::string(kBackupText) + "\n" + locksText() + "\n";
        }
        command->footer(text + kGlobalPointer);
    }
    app.footer(footer());
}

// What was printed reaches its file only when the stream says so: a full disk or
// a closed standard output must not pass for success.
int finishOutput(int code, std::ostream& out, std::ostream& err) {
    // errno is cleared first so a value left by an earlier call is not reported as the reason for
    // a failed flush.
    errno = 0;
    out.flush();
    // A failed flush replaces whatever code the command returned with the file-error exit.
    if (!out.fail()) return code;
    const int error = errno;
    err << cli_texts::kProgram << ": " << cli_messages::withReason(cli_texts::kOutputFailed, error)
        << '\n';
    return cli_exit::kFile;
}

}  // namespace

// Uses standard input, which apply reads when its EDITS argument is the standard-input name.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return runCli(args, std::cin, out, err);
}

int runCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err) {
    CLI::App app{"Reads and edits Corvane save files with the editor's own rules.",
                 cli_texts::kProgram};
    // Exactly one subcommand must be given. None or more than one raises a parse error, which ends
    // in a usage exit.
    app.require_subcommand(1);
    app.set_version_flag("--version",
                         std::string(cli_texts::kProgram) + " " + build_config::kVersion,
                         "Print the version and exit");
    // Lets the global options, such as --variant, be written after the command name and still be
    // matched by the top-level app.
    app.fallthrough();

    CliOptions options;
    // The transformer stores the mapped number, not the typed text. description("") drops CLI11's
    // generated choice list from the help, and type_name shows the choices instead.
    app.add_option("--variant", options.saveType,
                   "Save type: auto (from the file), halvet or ostrel")
        ->transform(CLI::CheckedTransformer(variantChoices(), CLI::ignore_case).description(""))
        ->type_name("auto|halvet|ostrel")
        ->default_str(cli_texts::kAutomatic);
    app.add_option("--script", options.script, "Script of the names: simplified or traditional")
        ->transform(CLI::CheckedTransformer(scriptChoices(), CLI::ignore_case).description(""))
        ->type_name("simplified|traditional")
        ->default_str(cli_texts::kScriptNames[0]);
    // A --data value that is not an existing directory fails the parse with a usage exit.
    app.add_option("--data", options.dataDir,
                   "Folder holding hlvt_data/ and ostr_data/ (default: beside the program, else "
                   "the installed data folder)")
        ->type_name("DIR")
        ->check(CLI::Validator(CLI::ExistingDirectory).description(""));
    // Inverted into options.backup only after a successful parse.
    bool noBackup = false;
    app.add_flag("--no-backup", noBackup, "Write over a file without first keeping it as FILE.bak");
    // The range is inclusive at both ends, and a value outside it fails the parse.
    app.add_option("--wait", options.waitSeconds,
                   "How long an edit waits while another program holds a file it writes, then "
                   "gives up with exit 3")
        ->type_name("SECONDS")
        ->check(CLI::Range(0, CliOptions::kMaxWaitSeconds).description(""))
        ->default_str(std::to_string(CliOptions::kDefaultWaitSeconds));

    // All commands write their SAVE and -o into the same CliFiles. Only one subcommand can be
    // parsed, so they never compete.
    CliFiles files;
    const auto addSave = [&](CLI::App* command) {
        command->add_option("SAVE", files.save, "The save file")->required();
    };
    // Collects every command's -o option so that, after parsing, the one that was actually given
    // can be found and checked.
    std::vector<CLI::Option*> outputs;
    const auto addOutput = [&](CLI::App* command) {
        outputs.push_back(command->add_option("-o,--output", files.output,
                                              "Write the result here instead of over SAVE"));
    };

    CLI::App* info = app.add_subcommand("info", "Variant, sizes, table counts and party values");
    addSave(info);

    // Shared by dump and diff, since only one of them can run.
    bool json = false;
    CLI::App* dump = app.add_subcommand("dump", "Everything the editor's pages show");
    addSave(dump);
    dump->add_flag("--json", json, "One JSON document with ids beside names");

    std::vector<std::string> assignments;
    CLI::App* set = app.add_subcommand("set", "Set basic parameters by name");
    addSave(set);
    set->add_option("NAME=VALUE", assignments, "Fields and values (names below)")->required();
    addOutput(set);

    std::vector<std::string> counts;
    CLI::App* count = app.add_subcommand("count", "Set quantities of stackable goods");
    addSave(count);
    count->add_option("ITEM=N", counts, "Catalogue item ids and quantities")->required();
    addOutput(count);

    cli_commands::AddItemArgs itemArgs;
    CLI::App* addItem = app.add_subcommand("add-item", "Add an equipment item");
    addSave(addItem);
    addItem->add_option("KIND", itemArgs.kind, "Catalogue item id of an equipment item")
        ->required();
    addItem->add_option("--soul", itemArgs.soul, "Catalogue soul id set into the item");
    addItem->add_option("--attr", itemArgs.attributes,
                        "An attribute TYPE:ID:VALUE; may be given up to 20 times");
    addOutput(addItem);

    std::vector<std::string> deleteIds;
    CLI::App* delItem = app.add_subcommand(
        "del-item", "Remove equipment items by id, with their ItemRefs and bag slots");
    addSave(delItem);
    delItem->add_option("ID", deleteIds, "Item ids as dump shows them")->required();
    addOutput(delItem);

    std::string soulAction;
    std::vector<std::string> soulArgs;
    CLI::App* souls = app.add_subcommand(
        "souls", "Souls: add ID N | set ROW ID N | del ROW... (rows as dump shows them, from 0)");
    addSave(souls);
    souls->add_option("ACTION", soulAction, "add, set or del")->required();
    // Not required, because each souls action takes a different number of arguments.
    // cli_commands::souls checks them.
    souls->add_option("ARGS", soulArgs, "The action's ids, rows and counts");
    addOutput(souls);

    CLI::App* check = app.add_subcommand(
        "check",
        "Report inconsistencies: lines \"tables:\" for damaged records, \"header:\" for "
        "header counts outside their tables");
    addSave(check);

    std::string other;
    CLI::App* diff = app.add_subcommand(
        "diff", "What differs from SAVE to OTHER: named fields, then bytes no field covers");
    addSave(diff);
    diff->add_option("OTHER", other, "The save to compare with, of the same variant")->required();
    diff->add_flag("--json", json, "One JSON document of the changes");

    std::string edits;
    CLI::App* apply = app.add_subcommand(
        "apply", "Make the save what a document in dump --json's shape says; every part optional");
    addSave(apply);
    apply->add_option("EDITS", edits, "The JSON document, or - for standard input")->required();
    addOutput(apply);

    // Must follow every add_subcommand, as the footers are read from each command that exists.
    commandFooters(app);

    // The pointers refer to the strings in args, which outlive the parse. CLI11 takes the first
    // element as the program's own name and does not parse it.
    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    // CLI11 signals help and version requests by throwing. These catches must come before the
    // ParseError catch because those exceptions derive from it. app.exit prints the text to out
    // and returns its code, and finishOutput then checks that the text was written.
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp& e) {
        return finishOutput(app.exit(e, out, err), out, err);
    } catch (const CLI::CallForAllHelp& e) {
        return finishOutput(app.exit(e, out, err), out, err);
    } catch (const CLI::CallForVersion& e) {
        return finishOutput(app.exit(e, out, err), out, err);
    } catch (const CLI::ParseError& e) {
        // Any other parse error is reported as one line, with the usage exit.
        err << cli_texts::kProgram << ": " << e.what() << '\n';
        return cli_exit::kUsage;
    }

    // An empty name is a script's unset variable, not "over the save".
    for (const CLI::Option* output : outputs) {
        // A count above zero means -o was given. An empty value, such as an unset shell variable,
        // is refused rather than treated as writing over SAVE.
        if (output->count() > 0 && files.output.empty()) {
            err << cli_texts::kProgram << ": " << cli_texts::kEmptyOutput << '\n';
            return cli_exit::kUsage;
        }
    }

    // Every path is made absolute before any command runs, because loading the catalogue changes
    // the working folder.
    options.backup = !noBackup;
    files.save = absolutePath(files.save);
    files.output = absolutePath(files.output);
    options.dataDir = absolutePath(options.dataDir);
    other = absolutePath(other);
    // The standard-input marker is not a path and is left as typed.
    if (edits != cli_texts::kStandardInput) edits = absolutePath(edits);

    // Dispatches to the one parsed command. If none matched, it returns the usage exit.
    const auto runCommand = [&]() -> int {
        try {
            if (info->parsed()) return cli_commands::info(options, files, out, err);
            if (dump->parsed()) return cli_commands::dump(options, files, json, out, err);
            if (set->parsed()) return cli_commands::set(options, files, assignments, out, err);
            if (count->parsed()) return cli_commands::count(options, files, counts, out, err);
            if (addItem->parsed()) return cli_commands::addItem(options, files, itemArgs, out, err);
            if (delItem->parsed())
                return cli_commands::delItem(options, files, deleteIds, out, err);
            if (souls->parsed())
                return cli_commands::souls(options, files, soulAction, soulArgs, out, err);
            if (check->parsed()) return cli_commands::check(options, files, out, err);
            if (diff->parsed()) return cli_commands::diff(options, files, other, json, out, err);
            if (apply->parsed()) return cli_commands::apply(options, files, edits, in, out, err);
        } catch (const std::exception& e) {
            // Only an exhausted memory or a fault of ours gets here; still one line.
            err << cli_texts::kProgram << ": " << files.save << ": " << e.what() << '\n';
            // An exception from a command becomes one line naming the save, with the file-error
            // exit.
            return cli_exit::kFile;
        }
        return cli_exit::kUsage;
    };
    // Output is flushed after the command too, so a stdout that failed while the command printed
    // ends with exit 3 even when the command itself succeeded.
    return finishOutput(runCommand(), out, err);
}
