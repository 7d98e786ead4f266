// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/program_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "res/build_config.h"
#include "support/temp_data_root.h"

namespace {

namespace fs = std::filesystem;

// Which data folders exist under a temporary prefix, and whether the installed folder should be
// the one chosen.
struct LayoutRow {
    const char* name;
    bool besidePrograms;  // hlvt_data/ in the programs' folder
    bool installed;       // hlvt_data/ in the installed data folder
    bool expectInstalled;
};

class DataFolderLayout : public ::testing::TestWithParam<LayoutRow> {};

// Programs in <prefix>/bin, installed lists where the build says they go.
TEST_P(DataFolderLayout, BesideTheProgramsFirstThenTheInstalledFolder) {
    const LayoutRow& row = GetParam();
    const TempDataRoot prefix;
    const fs::path programs = fs::path(prefix.path()) / "bin";
    // kInstalledDataFolder is taken relative to the programs' folder. lexically_normal folds any
    // "." or ".." parts so the path compares equal, element by element, with what dataFolderFor
    // returns.
    const fs::path installed = (programs / build_config::kInstalledDataFolder).lexically_normal();
    fs::create_directories(programs);
    if (row.besidePrograms) fs::create_directories(programs / "hlvt_data");
    // Here the installed side is marked by an ostr_data folder and the programs' side by
    // hlvt_data.
    if (row.installed) fs::create_directories(installed / "ostr_data");

    // runsInstalled and dataFolderFor must agree on the same layout, and the folder comes back
    // without a trailing slash.
    EXPECT_EQ(runsInstalled(programs.string()), row.expectInstalled);
    const fs::path found = dataFolderFor(programs.string());
    EXPECT_EQ(found, row.expectInstalled ? installed : programs);
    EXPECT_NE(found.string().back(), '/');
}

// When both folders exist, the one beside the programs wins. When neither exists, the programs'
// folder is still reported.
INSTANTIATE_TEST_SUITE_P(Layouts, DataFolderLayout,
                         ::testing::Values(LayoutRow{"BuildTree", true, false, false},
                                           LayoutRow{"InstalledPrefix", false, true, true},
                                           LayoutRow{"BothBesideWins", true, true, false},
                                           LayoutRow{"NeitherReportsBeside", false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
