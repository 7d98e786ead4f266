// SPDX-License-Identifier: GPL-3.0-or-later
// crvn-datalist-gen, run as the build runs it, on small masters written here.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "catalogue/catalogue_kind.h"
#include "catalogue/game_catalogue.h"
#include "catalogue/program_folder.h"
#include "edit/app_state.h"
#include "support/temp_data_root.h"

namespace {

namespace fs = std::filesystem;

// exitCode stays −1 when the pipe cannot be opened or the child does not exit normally.
struct RunResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// The generator is run from the programs' folder with the master and output folders as arguments.
// Each path is wrapped in single quotes for the shell, and stderr is merged into stdout so every
// message lands in output.
RunResult runGenerator(const std::string& masterDir, const std::string& outDir) {
    // g++ 12 at -O3 reports an overlapping copy inside the inlined concatenation of
    // a one-character literal and a string (GCC bug 105329), a false alarm.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    const std::string command =
        "'" + programFolder() + "/crvn-datalist-gen' '" + masterDir + "' '" + outDir + "' 2>&1";
#pragma GCC diagnostic pop
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    // If popen fails, the result is returned with exitCode −1 and empty output.
    if (pipe == nullptr) return result;
    char buffer[512];
    std::size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, got);
    // pclose waits for the child and returns its wait status. Only a normal exit gives an exit
    // code; a child ended by a signal leaves −1.
    const int status = pclose(pipe);
    if (status != -1 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

// Reads the whole file in binary so CR and NUL bytes take part in the comparison. A missing file
// gives an empty string.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncates on open, so a master rewritten inside a loop replaces the earlier content entirely.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// One record per list; the soul list also has a comment line with a CR LF end.
const std::map<std::string, std::string> kValidMasters = {
    {"SoulDataList.dat", "/ 魂魄\r\n7 刀魂 1 2 3 0 1 剑气 0 0 0\n"},
    {"ItemDataList.dat", "1 金创药 伤药 0.1 med_001 60 生命+100 0 1 10 0 99 药铺\n"},
    {"SkillDataList.dat", "201 10 青岚剑法 20 剑法 100 0\n"},
    {"EquipSkillDataList.dat", "1 100 刀法造诣 600 用刀 3 0\n"},
    {"ItemSkillDataList.txt", "0 1 力量+ 点\n"},
};

class Generator : public testing::Test {
  protected:
    // Members are initialised in declaration order, and root_ comes first, so root_.path() is
    // ready when the two paths are built from it.
    Generator()
        : masterDir_(fs::path(root_.path()) / "master"),
          outDir_(fs::path(root_.path()) / "hlvt_data") {
        fs::create_directories(masterDir_);
        // All five valid masters are written first. A test that needs a bad one overwrites a
        // single file afterwards.
        for (const auto& [name, text] : kValidMasters) writeBytes(masterDir_ / name, text);
    }

    RunResult run() const { return runGenerator(masterDir_.string(), outDir_.string()); }

    // root_ must stay declared before masterDir_ and outDir_, which are built from its path.
    TempDataRoot root_;
    fs::path masterDir_;
    fs::path outDir_;  // the Halvet folder of root_, so a catalogue can load the result
};

// A valid run exits 0 and prints nothing. The expected soul list shows the comment line kept and
// its CR LF ending written as a plain LF.
TEST_F(Generator, WritesBothCodePagesLineForLine) {
    const RunResult result = run();
    ASSERT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(result.output, "");
    // 魂魄, 刀魂 and 剑气 in code page 936; then 魂魄, 刀魂 and 劍氣 in code page 950.
    EXPECT_EQ(readBytes(outDir_ / "GB-SoulDataList.dat"),
              "/ \xBB\xEA\xC6\xC7\n"
              "7 \xB5\xB6\xBB\xEA 1 2 3 0 1 \xBD\xA3\xC6\xF8 0 0 0\n");
    EXPECT_EQ(readBytes(outDir_ / "BIG5-SoulDataList.dat"),
              "/ \xBB\xEE\xBE\x7A\n"
              "7 \xA4\x4D\xBB\xEE 1 2 3 0 1 \xBC\x43\xAE\xF0 0 0 0\n");
    // Every master, not only the soul list, gets both a GB- and a BIG5- output under its own file
    // name.
    for (const auto& [name, text] : kValidMasters) {
        EXPECT_TRUE(fs::exists(outDir_ / ("GB-" + name))) << name;
        EXPECT_TRUE(fs::exists(outDir_ / ("BIG5-" + name))) << name;
    }
}

// The generated lists must load back through GameCatalogue. Script 0 gives the master's simplified
// names, and script 1 gives the same records in traditional characters.
TEST_F(Generator, ListsLoadBackAsTheMasterSaysInEitherScript) {
    ASSERT_EQ(run().exitCode, 0);
    GameCatalogue catalogue;
    catalogue.setDataRoot(root_.path());

    catalogue.load(0, 0);
    ASSERT_EQ(catalogue.count(kKindSoul), 1);
    EXPECT_EQ(catalogue.soul(0).name, "刀魂");
    EXPECT_EQ(catalogue.soul(0).text, "剑气");
    ASSERT_EQ(catalogue.count(kKindItem), 1);
    EXPECT_EQ(catalogue.item(0).name, "金创药");
    ASSERT_EQ(catalogue.count(kKindSkill), 1);
    EXPECT_EQ(catalogue.skill(0).name, "青岚剑法");
    ASSERT_EQ(catalogue.count(kKindItemSkill), 1);
    EXPECT_EQ(catalogue.itemSkill(0).text, "力量+");

    catalogue.load(0, 1);
    ASSERT_EQ(catalogue.count(kKindSoul), 1);
    EXPECT_EQ(catalogue.soul(0).text, "劍氣");
    ASSERT_EQ(catalogue.count(kKindItem), 1);
    EXPECT_EQ(catalogue.item(0).name, "金創藥");
    ASSERT_EQ(catalogue.count(kKindSkill), 1);
    EXPECT_EQ(catalogue.skill(0).name, "青嵐劍法");
    ASSERT_EQ(catalogue.count(kKindEquipSkill), 1);
    EXPECT_EQ(catalogue.equipSkill(0).name, "刀法造詣");
}

// A master file to spoil, the bad record to write into it, and a fragment the error message must
// contain.
struct Refusal {
    const char* label;
    const char* file;
    const char* line;
    const char* problem;  // a piece of the message that says what is wrong
};

// gtest prints only the label when it shows a failing parameter.
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.label; }

// Each row breaks one rule. A character outside the code pages. A blank or tab that splits a name
// and shifts the field count. A slash in a name. A name with no code in 950 once converted. A name
// longer than its field's 49 bytes.
const Refusal kRefusals[] = {
    {"EmojiInName", "SoulDataList.dat", "7 刀😀魂 1 2 3 0 1 剑气 0 0 0", "U+1F600"},
    {"BlankInName", "ItemDataList.dat", "1 金 创药 伤药 0.1 med_001 60 生命+100 0 1 10 0 99 药铺",
     "14 fields"},
    {"TabInName", "SoulDataList.dat", "7 刀\t魂 1 2 3 0 1 剑气 0 0 0", "12 fields"},
    {"SlashInName", "SkillDataList.dat", "201 10 青岚/剑法 20 剑法 100 0", "slash"},
    // 馕 is in code page 936, but its traditional form 饢 has no code in 950.
    {"NoBig5CodeAfterConversion", "EquipSkillDataList.dat", "1 100 烤馕 600 用刀 3 0",
     "windows-950"},
    {"NameLongerThanItsField", "ItemSkillDataList.txt",
     "0 1 一二三四五六七八九十一二三四五六七八九十一二三四五+ 点", "its field holds 49"},
};

class GeneratorRefusal : public Generator, public testing::WithParamInterface<Refusal> {};

TEST_P(GeneratorRefusal, NamesFileLineAndTextAndWritesNothing) {
    const Refusal& refusal = GetParam();
    writeBytes(masterDir_ / refusal.file, std::string("/ 第一行\n") + refusal.line + "\n");

    const RunResult result = run();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find(std::string(refusal.file) + ":2:"), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find(refusal.line), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(refusal.problem), std::string::npos) << result.output;
    // The other four masters are still valid, yet a refused run must write none of the lists.
    EXPECT_TRUE(fs::is_empty(outDir_)) << "a refused run wrote lists";
}

INSTANTIATE_TEST_SUITE_P(Masters, GeneratorRefusal, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.label); });

// The catalogue keeps one record per key, so a repeated one would silently vanish.
TEST_F(Generator, AKeyGivenTwiceIsRefused) {
    // The full text of one master and the message fragment expected for it.
    struct Case {
        const char* file;
        const char* lines;
        const char* problem;  // empty: accepted
    };
    // The cases are: an id given twice; "07" after a comment line, which counts as id 7, with
    // comment lines still counted in the numbering; a type and id pair given twice; and item
    // skills sharing only their type or only their id, which must be accepted.
    for (const Case& c :
         {Case{"SkillDataList.dat", "201 10 青岚剑法 20 剑法 100 0\n201 10 落雁刀 20 刀法 100 0\n",
               "id 201 given twice (first on line 1)"},
          Case{"SoulDataList.dat",
               "7 刀魂 1 2 3 0 1 剑气 0 0 0\n/ 注\n07 剑魂 1 2 3 0 1 剑气 0 0 0\n",
               "id 7 given twice (first on line 1)"},
          Case{"ItemSkillDataList.txt", "0 1 力量+ 点\n0 1 体质+ 点\n",
               "type and id 0 1 given twice (first on line 1)"},
          Case{"ItemSkillDataList.txt", "0 1 力量+ 点\n1 1 体质+ 点\n0 2 身法+ 点\n", ""}}) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.lines);
        // All masters are rewritten before each case, so a file spoiled by the previous case does
        // not carry over.
        for (const auto& [name, text] : kValidMasters) writeBytes(masterDir_ / name, text);
        writeBytes(masterDir_ / c.file, c.lines);
        const RunResult result = run();
        // An empty problem marks a case that must be accepted, so only the exit code is checked.
        if (*c.problem == '\0') {
            EXPECT_EQ(result.exitCode, 0) << result.output;
            continue;
        }
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.output.find(c.problem), std::string::npos) << result.output;
        EXPECT_TRUE(fs::is_empty(outDir_)) << "a refused run wrote lists";
    }
}

// A master missing from the folder makes the run fail with exit code 1, name the file in the
// message, and write nothing.
TEST_F(Generator, MissingMasterIsRefused) {
    fs::remove(masterDir_ / "SkillDataList.dat");
    const RunResult result = run();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.output.find("SkillDataList.dat"), std::string::npos) << result.output;
    EXPECT_TRUE(fs::is_empty(outDir_));
}

}  // namespace
