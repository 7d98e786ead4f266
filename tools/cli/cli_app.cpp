#include "tools/cli/cli_app.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <filesystem>
#include <iostream>
#include <map>

#include "catalogue/app_state.h"
#include "res/build_config.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/cli_texts.h"
#include "tools/cli/commands.h"
#include "tools/cli/param_fields.h"

namespace {

// Made absolute before anything runs: loading the catalogue enters the program
// folder, and a relative name would then point elsewhere.
std::string absolutePath(const std::string& path) {
    if (path.empty()) return path;
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

std::map<std::string, int> variantChoices() {
    return {{cli_texts::kAutomatic, AppState::kAutomatic},
            {cli_texts::kVariantNames[0], 0},
            {cli_texts::kVariantNames[1], 1}};
}

std::map<std::string, int> scriptChoices() {
    return {{cli_texts::kScriptNames[0], 0}, {cli_texts::kScriptNames[1], 1}};
}

std::string fieldsText() { return "Fields of set: " + param_fields::fieldList() + "."; }

const char* const kBackupText =
    "Backup: the first time a command writes over an existing file, the file as it was is kept "
    "beside it as FILE.bak; an existing FILE.bak is never replaced. --no-backup writes without "
    "one.";

const char* const kEditsText =
    "Edits of apply: entries are found by name (basic), id (skills, equipSkills, items, goods) "
    "or row (souls); what is left out stays. An item without an id is added, a soul without a "
    "row, a skill not learned yet. variant, script, headerSize, tableCounts, trailingLength, "
    "skillCount, itemRefs, bag, table0 and table2 are the save's to decide and taken only as "
    "they are, like the names beside ids.";

const char* const kExitText =
    "Exit codes: 0 done (diff: the saves are the same), 1 check found problems or diff found "
    "differences, 2 a wrong argument (also: a wrong edit, two saves of other variants), 3 the "
    "file cannot be read, is not a save or cannot be written (also: you may not write it, or its "
    "backup cannot be made), 4 the change does not fit the save (no item id is left, or a table "
    "would outgrow the largest save); with 3 and 4 nothing is written and the file is as it was. "
    "Stopped by INT or TERM, the tool removes its temporary file and ends by that signal (130 or "
    "143 in a shell).";

// A command's help says what is its own and points to the rest.
const char* const kGlobalPointer =
    "The options that stand before the command (--variant, --script, --data, --no-backup) and "
    "the exit codes: crvn-cli --help.";

std::string footer() {
    return fieldsText() + "\n" + kBackupText + "\n" + kEditsText + "\n" + kExitText;
}

// The footer of each command's own help; set after the commands exist, since a
// command takes its parent's footer when it is made.
void commandFooters(CLI::App& app) {
    for (CLI::App* command : app.get_subcommands({})) {
        std::string text;
        const std::string& name = command->get_name();
        if (name == "set") text += fieldsText() + "\n";
        if (name == "apply") text += std::string(kEditsText) + "\n";
        if (command->get_option_no_throw("--output") != nullptr) {
            text += std::string(kBackupText) + "\n";
        }
        command->footer(text + kGlobalPointer);
    }
    app.footer(footer());
}

}  // namespace

int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return runCli(args, std::cin, out, err);
}

int runCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err) {
    CLI::App app{"Reads and edits Corvane save files with the editor's own rules.",
                 cli_texts::kProgram};
    app.require_subcommand(1);
    app.set_version_flag("--version",
                         std::string(cli_texts::kProgram) + " " + build_config::kVersion,
                         "Print the version and exit");
    app.fallthrough();

    CliOptions options;
    app.add_option("--variant", options.saveType,
                   "Save type: auto (from the file), halvet or ostrel")
        ->transform(CLI::CheckedTransformer(variantChoices(), CLI::ignore_case).description(""))
        ->type_name("auto|halvet|ostrel")
        ->default_str(cli_texts::kAutomatic);
    app.add_option("--script", options.script, "Script of the names: simplified or traditional")
        ->transform(CLI::CheckedTransformer(scriptChoices(), CLI::ignore_case).description(""))
        ->type_name("simplified|traditional")
        ->default_str(cli_texts::kScriptNames[0]);
    app.add_option("--data", options.dataDir,
                   "Folder holding hlvt_data/ and ostr_data/ (default: beside the program, else "
                   "the installed data folder)")
        ->type_name("DIR")
        ->check(CLI::Validator(CLI::ExistingDirectory).description(""));
    bool noBackup = false;
    app.add_flag("--no-backup", noBackup, "Write over a file without first keeping it as FILE.bak");

    CliFiles files;
    const auto addSave = [&](CLI::App* command) {
        command->add_option("SAVE", files.save, "The save file")->required();
    };
    const auto addOutput = [&](CLI::App* command) {
        command->add_option("-o,--output", files.output,
                            "Write the result here instead of over SAVE");
    };

    CLI::App* info = app.add_subcommand("info", "Variant, sizes, table counts and party values");
    addSave(info);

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

    std::string soulAction;
    std::vector<std::string> soulArgs;
    CLI::App* souls = app.add_subcommand(
        "souls", "Souls: add ID N | set ROW ID N | del ROW... (rows as dump shows them, from 0)");
    addSave(souls);
    souls->add_option("ACTION", soulAction, "add, set or del")->required();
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

    commandFooters(app);

    std::vector<const char*> argv;
    argv.reserve(args.size());
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e, out, err);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e, out, err);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e, out, err);
    } catch (const CLI::ParseError& e) {
        err << cli_texts::kProgram << ": " << e.what() << '\n';
        return cli_exit::kUsage;
    }

    options.backup = !noBackup;
    files.save = absolutePath(files.save);
    files.output = absolutePath(files.output);
    options.dataDir = absolutePath(options.dataDir);
    other = absolutePath(other);
    if (edits != cli_texts::kStandardInput) edits = absolutePath(edits);

    try {
        if (info->parsed()) return cli_commands::info(options, files, out, err);
        if (dump->parsed()) return cli_commands::dump(options, files, json, out, err);
        if (set->parsed()) return cli_commands::set(options, files, assignments, out, err);
        if (count->parsed()) return cli_commands::count(options, files, counts, out, err);
        if (addItem->parsed()) return cli_commands::addItem(options, files, itemArgs, out, err);
        if (souls->parsed())
            return cli_commands::souls(options, files, soulAction, soulArgs, out, err);
        if (check->parsed()) return cli_commands::check(options, files, out, err);
        if (diff->parsed()) return cli_commands::diff(options, files, other, json, out, err);
        if (apply->parsed()) return cli_commands::apply(options, files, edits, in, out, err);
    } catch (const std::exception& e) {
        // Only an exhausted memory or a fault of ours gets here; still one line.
        err << cli_texts::kProgram << ": " << files.save << ": " << e.what() << '\n';
        return cli_exit::kFile;
    }
    return cli_exit::kUsage;
}
