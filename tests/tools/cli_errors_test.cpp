/*
 * These tests check how the command-line tool fails and what its help says. Every command given a
 * missing, empty, short or damaged save answers with one stderr line naming the path, exit kFile
 * and no stdout. A failed write leaves the input and the target as they were. Relative paths are
 * resolved from the folder the run starts in. Bad arguments give one line and kUsage, and the
 * tool's help and each command's help list what belongs to them. The file, usage and help cases
 * are tables fed to gtest value-parameterized suites, and each case's name becomes its test name.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/case_printer.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli_fixture.h"

namespace {

using case_printer::PrintTo;

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A shared base, so that the file, usage and help suites all get CliFixture's temporary folder and
// lists.
class CliErrors : public CliFixture {};

struct FileCase {
    const char* name;
    // make gets the fixture's root folder, creates whatever is to be opened there, and returns its
    // path.
    std::function<std::string(const std::string& folder)> make;  // the path to open
    std::string reason;
};

class CliFileErrors : public CliErrors, public ::testing::WithParamInterface<FileCase> {};

// Every command meets a bad file the same way: one line naming it, exit 3, no output.
TEST_P(CliFileErrors, OneLineNamingTheFile) {
    const FileCase& c = GetParam();
    const std::string path = c.make(root().path());
    const std::string out = folder("out.sav");
    // Each writing command is given -o out, so the check below proves that none of them wrote
    // anything before refusing the file.
    for (const std::vector<std::string>& command :
         std::vector<std::vector<std::string>>{{"info", path},
                                               {"dump", path, "--json"},
                                               {"set", path, "money=1", "-o", out},
                                               {"count", path, "1=1", "-o", out},
                                               {"add-item", path, "40", "-o", out},
                                               {"souls", path, "del", "0", "-o", out},
                                               {"check", path}}) {
        // Names the command in any failure message, since all seven run inside one test.
        SCOPED_TRACE(command.front());
        const CliRun run = this->run(command);
        EXPECT_EQ(run.code, cli_exit::kFile);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "crvn-cli: " + path + ": " + c.reason + "\n");
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliFileErrors,
    ::testing::Values(
        FileCase{"Missing", [](const std::string&) { return std::string("/nonexistent/x.sav"); },
                 "cannot read the file (No such file or directory)"},
        FileCase{"Folder",
                 [](const std::string& f) {
                     std::filesystem::create_directories(f + "/dir.sav");
                     return f + "/dir.sav";
                 },
                 "is a folder, not a save file"},
        FileCase{"Empty",
                 [](const std::string& f) {
                     writeBytes(f + "/empty.sav", {});
                     return f + "/empty.sav";
                 },
                 "the file is empty"},
        FileCase{"TooShort",
                 [](const std::string& f) {
                     // One byte fewer than kMinSaveSize, all zeros, so it is too short for any
                     // variant.
                     writeBytes(f + "/short.sav",
                                std::vector<unsigned char>(layout::kMinSaveSize - 1, 0));
                     return f + "/short.sav";
                 },
                 "not a save of a known variant"},
        FileCase{"ProbeOfNoVariant",
                 [](const std::string& f) {
                     writeBytes(f + "/probe.sav", SaveBuilder().probe(201).build());
                     return f + "/probe.sav";
                 },
                 "not a save of a known variant"},
        FileCase{"TablesPastTheEnd",
                 [](const std::string& f) {
                     // rawTableCount writes 1000 as table 1's record count, so the records it
                     // claims would reach beyond the file's end.
                     writeBytes(f + "/cut.sav", SaveBuilder().rawTableCount(1, 1000).build());
                     return f + "/cut.sav";
                 },
                 "damaged save: table 1 (1000 records) runs past the end of the "
                 "file"},
        FileCase{"NegativeCount",
                 [](const std::string& f) {
                     // The same table count field, given a negative value this time, is reported
                     // with its table number and the count.
                     writeBytes(f + "/count.sav", SaveBuilder().rawTableCount(3, -2).build());
                     return f + "/count.sav";
                 },
                 "damaged save: table 3's record count -2 is negative"},
        FileCase{"NegativeTailWords",
                 [](const std::string& f) {
                     writeBytes(f + "/tail.sav", SaveBuilder().rawTailWordCount(-1).build());
                     return f + "/tail.sav";
                 },
                 "damaged save: the header's tail word count -1 is negative"},
        FileCase{"TailWordsPastTheEnd",
                 [](const std::string& f) {
                     // A tail word count far larger than the remaining bytes can hold.
                     writeBytes(f + "/long.sav", SaveBuilder().rawTailWordCount(100000).build());
                     return f + "/long.sav";
                 },
                 "damaged save: the header's 100000 tail words run past the end "
                 "of the file"},
        FileCase{"ShorterThanItsVariantsHeader",
                 [](const std::string& f) {
                     // A Halvet-sized file whose probe says Ostrel.
                     writeBytes(f + "/ostrel.sav", SaveBuilder().probe(150).build());
                     return f + "/ostrel.sav";
                 },
                 "damaged save: the file (66624 bytes) is shorter than the header "
                 "of its variant"}),
    [](const auto& info) { return info.param.name; });

TEST_F(CliErrors, AFailedWriteLeavesTheTargetAndReportsIt) {
    const std::vector<unsigned char> input = knownSave().build();
    const std::string path = saveFile("in.sav", input);
    // A target inside a file cannot be created, whoever runs the test.
    const std::string target = "/dev/null/out.sav";
    const CliRun run = this->run({"set", path, "money=1", "-o", target});
    // A failed write is reported with the same exit code as a file that cannot be read.
    EXPECT_EQ(run.code, cli_exit::kFile);
    // No file was there, so none is said to be as it was.
    EXPECT_EQ(run.err, "crvn-cli: " + target + ": cannot write the save (Not a directory)\n");
    // The input stays as it was even though the write failed.
    EXPECT_EQ(readBytes(path), input);

    // Over a folder: the folder stays, nothing is left beside it.
    std::filesystem::create_directories(folder("target"));
    // The folder's entries are counted before the run so that any file the failed write leaves
    // behind shows up as an extra entry.
    const auto before = folderEntries(root().path());
    const CliRun intoFolder = this->run({"count", path, "6=2", "-o", folder("target")});
    EXPECT_EQ(intoFolder.code, cli_exit::kFile);
    EXPECT_TRUE(std::filesystem::is_directory(folder("target")));
    // An equal count means nothing new was left beside the folder.
    EXPECT_EQ(folderEntries(root().path()).size(), before.size());
}

TEST_F(CliErrors, RelativePathsAreTakenFromTheStartingFolder) {
    const std::string path = saveFile("in.sav", knownSave().build());
    const auto previous = std::filesystem::current_path();
    // Each run starts where a shell would start it: loading the lists enters the
    // program folder.
    std::filesystem::current_path(root().path());
    const CliRun set = run({"set", "in.sav", "money=77", "-o", "rel.sav"});
    // Set again because the first run changed the working folder; without this, rel.sav would be
    // looked for in the program folder.
    std::filesystem::current_path(root().path());
    const CliRun info = run({"info", "rel.sav"});
    // Restored before any ASSERT, so that a failure cannot leave later tests running in the
    // temporary folder.
    std::filesystem::current_path(previous);
    ASSERT_EQ(set.code, cli_exit::kOk) << set.err;
    EXPECT_TRUE(std::filesystem::exists(folder("rel.sav")));
    // info prints money on its own line, so the value written through the relative paths shows up
    // as "money: 77".
    EXPECT_THAT(info.out, HasSubstr("\nmoney: 77\n"));
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* contains;
};

class CliUsage : public CliErrors, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(CliUsage, OneLineAndExitTwo) {
    const UsageCase& c = GetParam();
    // runPlain adds no --data option, so these arguments are parsed exactly as given, after the
    // program name.
    std::vector<std::string> args{"crvn-cli"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliRun run = runPlain(args);
    EXPECT_EQ(run.code, cli_exit::kUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_THAT(run.err, StartsWith("crvn-cli: "));
    EXPECT_THAT(run.err, HasSubstr(c.contains));
    // The whole error must be one line, whatever the parser would otherwise add.
    EXPECT_EQ(linesOf(run.err).size(), 1u) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliUsage,
    ::testing::Values(
        UsageCase{"NoCommand", {}, "subcommand"},
        UsageCase{"UnknownCommand", {"explode", "x.sav"}, "subcommand is required"},
        UsageCase{"NoSave", {"info"}, "SAVE"},
        UsageCase{"NoAssignments", {"set", "x.sav"}, "NAME=VALUE"},
        UsageCase{"BadVariant", {"info", "x.sav", "--variant", "eastern"}, "eastern"},
        UsageCase{"BadScript", {"info", "x.sav", "--script", "latin"}, "latin"},
        UsageCase{"MissingDataFolder", {"info", "x.sav", "--data", "/nonexistent"}, "/nonexistent"},
        UsageCase{"UnknownOption", {"info", "x.sav", "--frobnicate"}, "frobnicate"}),
    [](const auto& info) { return info.param.name; });

TEST_F(CliErrors, HelpListsTheFieldNames) {
    // The help is printed on stdout with kOk, before any data folder is needed.
    const CliRun run = runPlain({"crvn-cli", "--help"});
    EXPECT_EQ(run.code, cli_exit::kOk);
    for (const char* text :
         {"info", "dump", "set", "count", "add-item", "souls", "check", "skill_points",
          "companion5", "difficulty (easy|standard|hard|hardest)", "--variant", "--script",
          "--data"}) {
        EXPECT_THAT(run.out, HasSubstr(text));
    }
    // Every exit code the tool answers, each with its meaning.
    for (const int code : {cli_exit::kOk, cli_exit::kProblems, cli_exit::kUsage, cli_exit::kFile,
                           cli_exit::kNoRoom}) {
        EXPECT_THAT(run.out, ::testing::ContainsRegex("[ :]" + std::to_string(code) + " [a-z]"))
            << code;
    }
    EXPECT_THAT(run.out, HasSubstr("4 the change does not fit the save (no item id is left"));
}

struct CommandHelpCase {
    const char* name;
    std::vector<const char*> has;
    // lacks lists text that must not appear, so that a command's help cannot fall back to showing
    // the tool's full help.
    std::vector<const char*> lacks;  // what belongs to other commands or to the tool's help
};

class CliCommandHelp : public CliErrors, public ::testing::WithParamInterface<CommandHelpCase> {};

TEST_P(CliCommandHelp, ShowsTheCommandsOwnHelp) {
    const CommandHelpCase& c = GetParam();
    // A command's help goes to stdout with kOk and nothing on stderr.
    const CliRun run = runPlain({"crvn-cli", c.name, "--help"});
    EXPECT_EQ(run.code, cli_exit::kOk);
    EXPECT_EQ(run.err, "");
    EXPECT_THAT(run.out, HasSubstr(std::string("crvn-cli ") + c.name));
    EXPECT_THAT(run.out, HasSubstr("crvn-cli --help")) << "points to the tool's help";
    for (const char* text : c.has) EXPECT_THAT(run.out, HasSubstr(text));
    for (const char* text : c.lacks) EXPECT_THAT(run.out, ::testing::Not(HasSubstr(text)));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CliCommandHelp,
    ::testing::Values(
        CommandHelpCase{
            "info", {"SAVE"}, {"Fields of set", "FILE.bak", "Edits of apply", "Exit codes"}},
        CommandHelpCase{"set",
                        {"NAME=VALUE", "Fields of set: level", "FILE.bak", "--output"},
                        {"Edits of apply", "Exit codes", "--json"}},
        CommandHelpCase{
            "apply", {"EDITS", "Edits of apply", "FILE.bak"}, {"Fields of set", "Exit codes"}},
        CommandHelpCase{
            "diff", {"OTHER", "--json"}, {"Fields of set", "FILE.bak", "Edits of apply"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
