/*
 * Handles crvn-demo-save's command line and hands one folder to writeDemoSaves, with dataFolder()
 * as the data root. Only a single argument is looked at: -h/--help or --version print and answer
 * 0, while more than one argument or any other leading '-' prints the usage and answers 2. The
 * folder is made absolute and normalised before the saves are written, and on success the two
 * written paths are printed to out.
 */
#include "tools/demo_save/demo_save_cli.h"

#include <filesystem>

#include "catalogue/program_folder.h"
#include "res/build_config.h"
#include "tools/demo_save/demo_save_maker.h"

namespace {

constexpr const char* kUsage = "usage: crvn-demo-save [FOLDER]\n";

void help(std::ostream& out) {
    out << kUsage << "Writes " << kDemoHalvetFile << " and " << kDemoOstrelFile
        << " into FOLDER (default: the current folder; made when missing),\n"
           "one consistent save of each variant made from the data lists the program finds.\n"
           "\n"
           "Options:\n"
           "  -h, --help  Print this help and exit\n"
           "  --version   Print the version and exit\n"
           "\n"
           "Exit codes: 0 done, 1 the saves cannot be made, 2 a wrong argument.\n";
}

}  // namespace

int runDemoSave(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Drops the program name in argv[0]. An empty args vector is accepted and treated as no
    // arguments.
    const std::vector<std::string> given(args.begin() + (args.empty() ? 0 : 1), args.end());
    if (given.size() == 1 && (given[0] == "-h" || given[0] == "--help")) {
        help(out);
        return 0;
    }
    if (given.size() == 1 && given[0] == "--version") {
        out << "crvn-demo-save " << build_config::kVersion << '\n';
        return 0;
    }
    // A folder whose name starts with '-' is given as ./-name.
    if (given.size() > 1 || (given.size() == 1 && given[0].starts_with('-'))) {
        err << kUsage;
        return 2;
    }
    // Absolute now: loading the lists makes the program folder current.
    std::error_code failed;
    // absolute() reports through the error code instead of throwing. lexically_normal then removes
    // "." and ".." parts, but a trailing separator remains.
    std::filesystem::path path =
        std::filesystem::absolute(given.empty() ? "." : given[0], failed).lexically_normal();
    if (failed) {
        err << "crvn-demo-save: bad folder\n";
        return 1;
    }
    // For example, "." in /home/u becomes "/home/u/." and normalises to "/home/u/". That path has
    // no filename, so parent_path gives "/home/u", and the printed paths then do not contain "//".
    if (!path.has_filename()) path = path.parent_path();
    const std::string folder = path.string();
    std::string error;
    if (!writeDemoSaves(folder, dataFolder(), &error)) {
        err << "crvn-demo-save: " << error << '\n';
        return 1;
    }
    // These lines repeat the paths writeDemoSaves used: the folder joined with '/' and each file
    // name.
    out << folder << '/' << kDemoHalvetFile << '\n' << folder << '/' << kDemoOstrelFile << '\n';
    return 0;
}
