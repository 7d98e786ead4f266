// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/state_commands.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>
#include <string>

#include "edit/app_state.h"
#include "res/ids.h"
#include "settings/settings_file.h"
#include "support/case_printer.h"

namespace {

using case_printer::PrintTo;

// Reads the whole file as text through its stream buffer; a file that cannot be opened inserts no
// characters, so the result is an empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream truncates the file before writing; if the folder cannot be opened, nothing is written
// and nothing is reported.
void writeAll(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// One settings file and what reading it must give: script and variant are the expected textScript
// and currentVariant, and simplified and traditional are the expected check marks of the two
// script commands.
struct CheckRow {
    const char* name;
    const char* ini;  // file content, nullptr for no file
    int script, variant;
    bool simplified, traditional;
};

class SettingsRead : public ::testing::TestWithParam<CheckRow> {};

// Each row starts from a fresh settings folder, writes the row's file if it has one, reads it into
// a new AppState, and compares both fields and the check marks.
TEST_P(SettingsRead, ReadsBothKeysAndShowsCheckMarks) {
    const CheckRow& row = GetParam();
    QTemporaryDir dir;
    SettingsFile settings(dir.path().toStdString());
    if (row.ini != nullptr) writeAll(settings.path(), row.ini);

    AppState state;
    state.textScript = 7;  // proves the read overwrites
    settings.readInto(state);
    EXPECT_EQ(state.textScript, row.script);
    EXPECT_EQ(state.currentVariant, row.variant);
    // Each script mark matches one exact value (0 for simplified, 1 for traditional), so
    // LANGUAGE=2 in its row checks neither.
    EXPECT_EQ(stateCommands::isChecked(ids::kScriptSimplified, state), row.simplified);
    EXPECT_EQ(stateCommands::isChecked(ids::kScriptTraditional, state), row.traditional);
    // Every row expects Automatic checked and Halvet not, so reading the settings file never moves
    // the save type away from a default AppState.
    EXPECT_TRUE(stateCommands::isChecked(ids::kSaveTypeAuto, state));
    EXPECT_FALSE(stateCommands::isChecked(ids::kSaveTypeHalvet, state));
}

// Missing files, sections or keys read 0; only the exact section name counts, so [SYSTEMS] is
// skipped; the upper-case spelling wins even when a lower-case duplicate comes first; a value too
// large for 32 bits reads as 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsRead,
    ::testing::Values(
        CheckRow{"NoFile", nullptr, 0, 0, true, false},
        CheckRow{"EmptySection", "[SYSTEM]\n", 0, 0, true, false},
        CheckRow{"Traditional", "[SYSTEM]\nLANGUAGE=1\nGAME=1\n", 1, 1, false, true},
        CheckRow{"LanguageTwoChecksNeither", "[SYSTEM]\nLANGUAGE=2\n", 2, 0, false, false},
        CheckRow{"GameKeptAsIs", "[SYSTEM]\nGAME=5\n", 0, 5, true, false},
        // Names in any case, as the Windows profile reader finds them.
        CheckRow{"LowerCaseNames", "[system]\nlanguage=1\ngame=1\n", 1, 1, false, true},
        CheckRow{"MixedCaseNames", "[System]\nLanguage=1\nGame=1\n", 1, 1, false, true},
        CheckRow{"ProgramSpellingWins", "[system]\nlanguage=0\n[SYSTEM]\nLANGUAGE=1\n", 1, 0, false,
                 true},
        CheckRow{"OtherSectionIgnored", "[SYSTEMS]\nLANGUAGE=1\n[General]\nGAME=1\n", 0, 0, true,
                 false},
        // A value's leading digits: the rest of the line does not count.
        CheckRow{"TrailingComment", "[SYSTEM]\nLANGUAGE=1 ; traditional\n", 1, 0, false, true},
        CheckRow{"TrailingText", "[SYSTEM]\nLANGUAGE=1st\nGAME=1,2\n", 1, 1, false, true},
        CheckRow{"BlanksAndSign", "[SYSTEM]\nLANGUAGE =  +1\nGAME=-3\n", 1, -3, false, true},
        CheckRow{"NoDigitsReadZero", "[SYSTEM]\nLANGUAGE=one\nGAME=\n", 0, 0, true, false},
        CheckRow{"ClampedTo32Bits", "[SYSTEM]\nGAME=99999999999\n", 0, 2147483647, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Starting from an all-lower-case file, applying traditional must leave LANGUAGE=1 under [SYSTEM]
// with no lower-case language key left, while the game value in the other case still reads back as
// 1.
TEST(StateCommands, ScriptIsWrittenInTheProgramsSpellingOverAnyCase) {
    QTemporaryDir dir;
    SettingsFile settings(dir.path().toStdString());
    writeAll(settings.path(), "[system]\nlanguage=0\ngame=1\n");
    AppState state;
    settings.readInto(state);
    EXPECT_TRUE(stateCommands::apply(ids::kScriptTraditional, state, settings));

    const std::string text = readAll(settings.path());
    EXPECT_NE(text.find("[SYSTEM]\nLANGUAGE=1"), std::string::npos) << text;
    EXPECT_EQ(text.find("language"), std::string::npos) << "the old spelling stays: " << text;
    AppState next;
    settings.readInto(next);
    EXPECT_EQ(next.textScript, 1);
    EXPECT_EQ(next.currentVariant, 1) << "game in the other case is kept: " << text;
}

// The script command writes LANGUAGE to the file at once but never writes GAME: the state's
// variant of 0 is not saved, so the file's GAME=1 reads back unchanged.
TEST(StateCommands, ScriptIsWrittenAtOnceAndGameNever) {
    QTemporaryDir dir;
    SettingsFile settings(dir.path().toStdString());
    writeAll(settings.path(), "[SYSTEM]\nGAME=1\n");
    AppState state;
    state.currentVariant = 0;

    EXPECT_TRUE(stateCommands::apply(ids::kScriptTraditional, state, settings));
    EXPECT_EQ(state.textScript, 1);
    AppState next;
    settings.readInto(next);
    EXPECT_EQ(next.textScript, 1);
    EXPECT_EQ(next.currentVariant, 1) << "GAME must keep the value the file had";
    EXPECT_NE(readAll(settings.path()).find("LANGUAGE=1"), std::string::npos);

    EXPECT_TRUE(stateCommands::apply(ids::kScriptSimplified, state, settings));
    settings.readInto(next);
    EXPECT_EQ(next.textScript, 0);
}

// No folder can exist under /dev/null, so the write fails and apply returns false; textScript
// still becomes 1, and the save type and variant stay as they were.
TEST(StateCommands, FailedWriteChangesOnlyTheScript) {
    SettingsFile settings("/dev/null/no-folder");
    AppState state;
    state.saveTypeSetting = 1;
    state.currentVariant = 1;
    EXPECT_FALSE(stateCommands::apply(ids::kScriptTraditional, state, settings));
    EXPECT_EQ(state.textScript, 1);
    EXPECT_EQ(state.saveTypeSetting, 1);
    EXPECT_EQ(state.currentVariant, 1);
}

// Ostrel sets setting and variant to 1, Automatic sets kAutomatic and keeps the variant, Halvet
// sets both to 0; none of them creates the settings file, and file commands are not handled here.
TEST(StateCommands, SaveTypeCommandsSetStateAndChecks) {
    QTemporaryDir dir;
    SettingsFile settings(dir.path().toStdString());
    AppState state;

    stateCommands::apply(ids::kSaveTypeOstrel, state, settings);
    EXPECT_EQ(state.saveTypeSetting, 1);
    EXPECT_EQ(state.currentVariant, 1);
    EXPECT_TRUE(stateCommands::isChecked(ids::kSaveTypeOstrel, state));
    EXPECT_FALSE(stateCommands::isChecked(ids::kSaveTypeAuto, state));

    stateCommands::apply(ids::kSaveTypeAuto, state, settings);
    EXPECT_EQ(state.saveTypeSetting, AppState::kAutomatic);
    EXPECT_EQ(state.currentVariant, 1) << "automatic leaves the variant alone";
    EXPECT_TRUE(stateCommands::isChecked(ids::kSaveTypeAuto, state));

    stateCommands::apply(ids::kSaveTypeHalvet, state, settings);
    EXPECT_EQ(state.saveTypeSetting, 0);
    EXPECT_EQ(state.currentVariant, 0);
    EXPECT_TRUE(stateCommands::isChecked(ids::kSaveTypeHalvet, state));

    EXPECT_FALSE(stateCommands::handles(ids::kFileOpen));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(settings.path())))
        << "save-type commands write nothing";
}

}  // namespace
