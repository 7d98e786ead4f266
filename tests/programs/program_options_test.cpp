// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "res/build_config.h"
#include "support/case_printer.h"

// The built programs on their command lines, run as real processes in an empty
// folder: what they print where, their exit codes, and that help, version and a
// wrong argument write nothing.
namespace {

using case_printer::PrintTo;
namespace fs = std::filesystem;

// code stays -1 unless the child was waited for and exited normally.
struct ProgramRun {
    int code = -1;
    std::string out, err;
};

// If the file cannot be opened, the result is an empty string.
std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs program from the programs' folder with args, in folder, without a display.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      const fs::path& folder, const fs::path& logs) {
    // argv[0] is the full path, which is also used as execv's program argument.
    const std::string path = std::string(CRVN_PROGRAM_FOLDER) + "/" + program;
    // The const_cast only satisfies execv's char* array; the strings stay alive in this frame
    // until execv runs.
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    // execv requires the argument list to end with a null pointer.
    argv.push_back(nullptr);
    const pid_t child = fork();
    // In the child, standard output and error go to files under logs, the working folder becomes
    // folder, and both display variables are removed so the program has no display to reach.
    if (child == 0) {
        const int out = open((logs / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open((logs / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 ||
            chdir(folder.c_str()) != 0 || unsetenv("DISPLAY") != 0 ||
            unsetenv("WAYLAND_DISPLAY") != 0) {
            // _exit skips the forked copy's exit handlers and test framework teardown; the parent
            // then sees 127 as a wrong exit code.
            _exit(127);
        }
        execv(path.c_str(), argv.data());
        // Reached only when execv itself fails.
        _exit(127);
    }
    ProgramRun run;
    int status = 0;
    // A child of -1 means fork failed, so no wait happens; WIFEXITED is false for a child killed
    // by a signal.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        run.code = WEXITSTATUS(status);
    }
    // When the child was waited for, its output is complete by the time it is read.
    run.out = readAll(logs / "out");
    run.err = readAll(logs / "err");
    return run;
}

struct OptionCase {
    const char* name;
    const char* program;
    std::vector<std::string> args;
    int code;
    std::vector<std::string> out;  // pieces of standard output
    std::vector<std::string> err;  // pieces of standard error
};

class ProgramOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(ProgramOptions, AnswerOnTheRightStreamAndWriteNothing) {
    const OptionCase& c = GetParam();
    // Programs absent from the folder are skipped rather than failed.
    if (!fs::exists(std::string(CRVN_PROGRAM_FOLDER) + "/" + c.program)) {
        GTEST_SKIP() << c.program << " is not part of this build (built without the window)";
    }
    // The process id keeps concurrent runs apart, and logs go in root beside folder, so anything
    // found in folder was written by the program.
    const fs::path root = fs::temp_directory_path() / ("crvn-options-" + std::to_string(getpid()));
    const fs::path folder = root / "here";
    fs::create_directories(folder);
    const ProgramRun run = runProgram(c.program, c.args, folder, root);
    EXPECT_EQ(run.code, c.code) << run.out << run.err;
    for (const std::string& piece : c.out)
        EXPECT_NE(run.out.find(piece), std::string::npos) << run.out;
    for (const std::string& piece : c.err)
        EXPECT_NE(run.err.find(piece), std::string::npos) << run.err;
    // A success must print nothing on standard error, and a refusal nothing on standard output.
    if (c.code == 0) {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_EQ(run.out, "") << "a refusal prints on standard error only";
    }
    // The failure message, which names the first entry, is evaluated only when the folder is not
    // empty.
    EXPECT_TRUE(fs::is_empty(folder))
        << "something was written: " << fs::directory_iterator(folder)->path();
    // EXPECT failures do not stop the test, so every run that is not skipped reaches this cleanup.
    fs::remove_all(root);
}

// As a std::string, kVersion lets the cases join it with string literals using +.
const std::string kVersion = build_config::kVersion;

// Refusals exit with 2 and successes with 0. Help wins even with a save named after it, and after
// -- even --help counts as a second save name. Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramOptions,
    ::testing::Values(
        OptionCase{"EditHelp", "crvn-edit", {"--help"}, 0, {"Usage: crvn-edit", "--version"}, {}},
        OptionCase{
            "EditShortHelpBeforeASave", "crvn-edit", {"-h", "x.sav"}, 0, {"Usage: crvn-edit"}, {}},
        OptionCase{
            "EditVersion", "crvn-edit", {"--version"}, 0, {"crvn-edit " + kVersion + "\n"}, {}},
        OptionCase{"EditUnknownOption",
                   "crvn-edit",
                   {"--foo"},
                   2,
                   {},
                   {"unknown option --foo", "Usage: crvn-edit"}},
        OptionCase{
            "EditUnknownShortOption", "crvn-edit", {"x.sav", "-q"}, 2, {}, {"unknown option -q"}},
        OptionCase{"EditTwoSaves",
                   "crvn-edit",
                   {"a.sav", "b.sav"},
                   2,
                   {},
                   {"more than one save named: b.sav", "Usage: crvn-edit"}},
        OptionCase{"EditTwoSavesAfterTheEnd",
                   "crvn-edit",
                   {"--", "a.sav", "--help"},
                   2,
                   {},
                   {"more than one save named: --help"}},
        OptionCase{"EditToolkitOptionWithoutValue",
                   "crvn-edit",
                   {"-style"},
                   2,
                   {},
                   {"option -style needs a value"}},
        OptionCase{"DemoHelpNamesVersion",
                   "crvn-demo-save",
                   {"--help"},
                   0,
                   {"-h, --help", "--version"},
                   {}},
        OptionCase{"DemoVersion",
                   "crvn-demo-save",
                   {"--version"},
                   0,
                   {"crvn-demo-save " + kVersion + "\n"},
                   {}},
        OptionCase{"DemoUnknownOption",
                   "crvn-demo-save",
                   {"--frobnicate"},
                   2,
                   {},
                   {"usage: crvn-demo-save"}},
        OptionCase{"BigSaveHelp",
                   "make_big_save",
                   {"--help"},
                   0,
                   {"usage: make_big_save FILE [MEGABYTES]"},
                   {}},
        OptionCase{"BigSaveShortHelp", "make_big_save", {"-h"}, 0, {"usage: make_big_save"}, {}},
        OptionCase{"BigSaveUnknownOption",
                   "make_big_save",
                   {"--size", "5"},
                   2,
                   {},
                   {"usage: make_big_save"}},
        OptionCase{"BigSaveNoFile", "make_big_save", {}, 2, {}, {"usage: make_big_save"}},
        OptionCase{"BigSaveThreeArguments",
                   "make_big_save",
                   {"a.sav", "5", "6"},
                   2,
                   {},
                   {"usage: make_big_save"}},
        OptionCase{"CliCommandHelp",
                   "crvn-cli",
                   {"set", "--help"},
                   0,
                   {"NAME=VALUE", "Fields of set:"},
                   {}},
        OptionCase{
            "CliVersion", "crvn-cli", {"--version"}, 0, {"crvn-cli " + kVersion + "\n"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
