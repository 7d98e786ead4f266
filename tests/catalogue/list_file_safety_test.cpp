// SPDX-License-Identifier: GPL-3.0-or-later
// Data lists that are not what a list should be: a FIFO, a device, a file far
// larger than any list, more rows than the table holds. Each is answered at once
// and said so, instead of hanging, spinning or cutting silently.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "catalogue/data_list_reader.h"
#include "catalogue/game_catalogue.h"
#include "support/temp_data_root.h"

namespace {

using Kind = GameCatalogue::ListProblem::Kind;

class ListFileSafety : public ::testing::Test {
  protected:
    TempDataRoot root;
    std::vector<DataRow> rows = std::vector<DataRow>(10);

    int read(const std::string& file, ListReadReport& report) {
        return DataListReader::readDataList(file, 4, rows, &report);
    }
};

TEST_F(ListFileSafety, FifoAndDeviceAreRefusedWithoutBlocking) {
    const std::string fifo = root.path() + "/fifo.dat";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string zero = root.path() + "/zero.dat";
    std::filesystem::create_symlink("/dev/zero", zero);
    for (const std::string& file : {fifo, zero, root.path()}) {
        ListReadReport report;
        EXPECT_EQ(read(file, report), 0) << file;
        EXPECT_TRUE(report.notRegular) << file;
    }
    ListReadReport missing;
    EXPECT_EQ(read(root.path() + "/none.dat", missing), 0);
    EXPECT_FALSE(missing.notRegular);
}

TEST_F(ListFileSafety, ListAboveTheByteBudgetIsNotRead) {
    const std::string big = root.path() + "/big.dat";
    {
        std::ofstream out(big, std::ios::binary);
        out << "1 first\n";
    }
    std::filesystem::resize_file(big, DataListReader::kMaxListBytes + 1);
    ListReadReport report;
    EXPECT_EQ(read(big, report), 0);
    EXPECT_TRUE(report.tooLarge);

    // At the budget exactly it is read; NULs are no rows, so only the first stands.
    std::filesystem::resize_file(big, DataListReader::kMaxListBytes);
    EXPECT_EQ(read(big, report), 1);
    EXPECT_FALSE(report.tooLarge);
    EXPECT_FALSE(report.cut);
}

TEST_F(ListFileSafety, RowsPastTheCapacityAreReportedAsCut) {
    struct Case {
        int lines;
        bool comment;  // a comment or an empty line after the last row is nothing left out
        bool cut;
    };
    for (const Case c : {Case{10, false, false}, Case{10, true, false}, Case{11, false, true}}) {
        std::string text;
        for (int i = 0; i < c.lines; ++i) text += std::to_string(i) + " r\n";
        if (c.comment) text += "/ the end\n\n";
        const std::string file = root.path() + "/rows.dat";
        std::ofstream(file, std::ios::binary) << text;
        ListReadReport report;
        EXPECT_EQ(read(file, report), 10);
        EXPECT_EQ(report.cut, c.cut) << c.lines << " lines";
    }
}

TEST_F(ListFileSafety, CatalogueNamesEachListThatWasRefusedOrCut) {
    std::string items;
    for (int id = 0; id < 1001; ++id) items += std::to_string(id) + " i\n";
    root.writeList(0, 0, "ItemDataList.dat", items);
    const std::string souls = TempDataRoot::listPath(root.path(), 0, 0, "SoulDataList.dat");
    ASSERT_EQ(mkfifo(souls.c_str(), 0644), 0);
    root.writeList(0, 0, "SkillDataList.dat", "80 10 Fist 50 x 1 0\n");

    GameCatalogue catalogue;
    catalogue.setDataRoot(root.path());
    catalogue.load(0, 0);
    // In load order: souls, items, skills, equipment skills, item skills; the last two
    // were never written.
    ASSERT_EQ(catalogue.listProblems().size(), 4u);
    const auto& soulProblem = catalogue.listProblems()[0];
    EXPECT_EQ(soulProblem.file, souls);
    EXPECT_EQ(soulProblem.kind, Kind::NotRegular);
    const auto& itemProblem = catalogue.listProblems()[1];
    EXPECT_EQ(itemProblem.kind, Kind::Cut);
    EXPECT_EQ(catalogue.listProblems()[2].kind, Kind::Missing);
    EXPECT_EQ(catalogue.listProblems()[2].file,
              TempDataRoot::listPath(root.path(), 0, 0, "EquipSkillDataList.dat"));
    EXPECT_EQ(catalogue.listProblems()[3].kind, Kind::Missing);
    EXPECT_EQ(itemProblem.rowLimit, 1000);
    EXPECT_EQ(catalogue.count(kKindItem), 1000);
    EXPECT_EQ(catalogue.count(kKindSkill), 1);

    // A load of lists that are all in order clears what an earlier one found.
    std::filesystem::remove(souls);
    root.writeList(0, 0, "SoulDataList.dat", "1 s\n");
    root.writeList(0, 0, "ItemDataList.dat", "1 i\n");
    root.writeList(0, 0, "EquipSkillDataList.dat", "1 0 e 0 x 0 0\n");
    root.writeList(0, 0, "ItemSkillDataList.txt", "0 1 a\n");
    catalogue.setDataRoot(root.path() + "/");
    catalogue.load(0, 0);
    EXPECT_TRUE(catalogue.listProblems().empty());
}

}  // namespace
