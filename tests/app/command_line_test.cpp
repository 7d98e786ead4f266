// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_printer.h"

namespace {

using case_printer::PrintTo;
using Action = CommandLine::Action;

// One row of the table: the arguments after the program name (so "a.sav" alone is taken as the
// save), and every field of the CommandLine that parseCommandLine must return for them.
struct LineCase {
    const char* name;
    std::vector<std::string> args;
    Action action;
    std::string file;
    // Toolkit options are passed on in their order with their values; in "ToolkitValue",
    // {"-platform", "offscreen", "a.sav"} keeps the first two here and takes "a.sav" as the file.
    std::vector<std::string> toolkitArgs;
    // Empty in every row except those whose action is Usage, where it names the first argument
    // that failed.
    std::string error;
};

// Has no state of its own; each LineCase given to INSTANTIATE_TEST_SUITE_P below runs the test
// once.
class CommandLineParse : public ::testing::TestWithParam<LineCase> {};

// All four fields are compared, so a row also fails when the parser leaves a field set that the
// row expects empty, such as a file on Help or Version.
TEST_P(CommandLineParse, TakesOneSaveAndKeepsTheToolkitsOptions) {
    const LineCase& c = GetParam();
    const CommandLine line = parseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.file, c.file);
    EXPECT_EQ(line.toolkitArgs, c.toolkitArgs);
    EXPECT_EQ(line.error, c.error);
}

// The rows fix the precedence: after "--" every argument is a name; help wins over version; an
// unknown option ahead of help gives Usage; a second save gives Usage naming that second one. The
// name lambda turns each row's name into the test's suffix, so names must stay unique letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineParse,
    ::testing::Values(
        LineCase{"Nothing", {}, Action::Run, "", {}, ""},
        LineCase{"OneSave", {"a.sav"}, Action::Run, "a.sav", {}, ""},
        LineCase{"LoneDashIsAName", {"-"}, Action::Run, "-", {}, ""},
        LineCase{"DashNameAfterTheEnd", {"--", "--foo"}, Action::Run, "--foo", {}, ""},
        LineCase{"HelpAfterTheEndIsAName", {"--", "-h"}, Action::Run, "-h", {}, ""},
        LineCase{"Help", {"--help"}, Action::Help, "", {}, ""},
        LineCase{"HelpWinsOverVersion", {"--version", "-h"}, Action::Help, "", {}, ""},
        LineCase{"Version", {"a.sav", "--version"}, Action::Version, "", {}, ""},
        LineCase{"UnknownLong", {"--foo"}, Action::Usage, "", {}, "unknown option --foo"},
        LineCase{"UnknownBeforeHelp",
                 {"--foo", "--help"},
                 Action::Usage,
                 "",
                 {},
                 "unknown option --foo"},
        LineCase{"UnknownShort", {"-x", "a.sav"}, Action::Usage, "", {}, "unknown option -x"},
        LineCase{"VersionWithAValue",
                 {"--version=2"},
                 Action::Usage,
                 "",
                 {},
                 "unknown option --version=2"},
        LineCase{"TwoSaves",
                 {"a.sav", "b.sav"},
                 Action::Usage,
                 "",
                 {},
                 "more than one save named: b.sav"},
        LineCase{"ToolkitValue",
                 {"-platform", "offscreen", "a.sav"},
                 Action::Run,
                 "a.sav",
                 {"-platform", "offscreen"},
                 ""},
        LineCase{"ToolkitTwoDashesAndEquals",
                 {"--style=fusion", "a.sav", "-reverse"},
                 Action::Run,
                 "a.sav",
                 {"--style=fusion", "-reverse"},
                 ""},
        LineCase{"ToolkitValueMayLookLikeAnOption",
                 {"-qwindowtitle", "-x-"},
                 Action::Run,
                 "",
                 {"-qwindowtitle", "-x-"},
                 ""},
        LineCase{
            "ToolkitOptionAfterTheEndIsAName", {"--", "-reverse"}, Action::Run, "-reverse", {}, ""},
        LineCase{"ToolkitValueMissing",
                 {"a.sav", "-platform"},
                 Action::Usage,
                 "",
                 {},
                 "option -platform needs a value"},
        LineCase{"ToolkitFlagWithAValue",
                 {"-reverse=1"},
                 Action::Usage,
                 "",
                 {},
                 "unknown option -reverse=1"},
        LineCase{"ToolkitNamePrefixIsUnknown",
                 {"-plat", "x"},
                 Action::Usage,
                 "",
                 {},
                 "unknown option -plat"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
