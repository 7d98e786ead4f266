/*
 * Checks how DataListReader::readDataList splits a list file into rows of text fields. Each
 * parametrised case writes its bytes into a temporary data root, reads them into a table of preset
 * size, and compares every cell of the rows produced. Each produced row has exactly the requested
 * column count, padded with empty strings, and the returned count is the number of rows filled.
 * Further tests cover the table's capacity, rereading into a table already in use, an empty table,
 * a missing file and a folder given in place of a file.
 */
#include "catalogue/data_list_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_printer.h"
#include "support/temp_data_root.h"

namespace {

using case_printer::PrintTo;

// One parametrised case: the file's bytes, the column count asked for, and the expected rows, each
// listing only its leading fields.
struct ReaderCase {
    const char* name;
    std::string bytes;
    int maxColumns;
    std::vector<std::vector<std::string>> rows;  // fields given; the other columns empty
};

std::string repeated(char c, std::size_t count) { return std::string(count, c); }

// Fields f0 to f19, for a line wider than any column count used.
std::vector<std::string> twentyFields() {
    std::vector<std::string> fields;
    // g++ 12 at -O3 reports an overlapping copy inside the inlined concatenation of
    // a one-character literal and a string (GCC bug 105329), a false alarm.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
    for (int i = 0; i < 20; ++i) fields.push_back("f" + std::to_string(i));
#pragma GCC diagnostic pop
    return fields;
}

// Joins with single spaces and no leading space: {"a", "b"} gives "a b".
std::string joined(const std::vector<std::string>& fields) {
    std::string line;
    for (const std::string& field : fields) line += (line.empty() ? "" : " ") + field;
    return line;
}

std::vector<ReaderCase> readerCases() {
    const std::vector<std::string> twenty = twentyFields();
    // In the expected rows, the last field of a line keeps its line feed (blade\n), while a blank
    // before the line feed makes the line feed a field of its own. A slash or NUL ends the line's
    // content. A line starting with a slash or NUL yields no row, but blanks then a slash yield
    // one empty row. Lines are cut every 1023 bytes: 1500 bytes give pieces of 1023 and 477, and a
    // line feed just past a 1023-byte piece becomes a row alone.
    return {
        {"TabAndSpaceSeparate", "12\tsword blade\n", 16, {{"12", "sword", "blade\n"}}},
        {"SpaceBeforeLineFeedMakesLineFeedField",
         "12\tsword blade \n",
         16,
         {{"12", "sword", "blade", "\n"}}},
        {"SlashEndsContent", "12 sword/a note\n", 16, {{"12", "sword"}}},
        {"SlashRightAfterField", "12/x\n", 16, {{"12"}}},
        {"LeadingSlashIsComment", "/ comment\n7 a\n", 16, {{"7", "a\n"}}},
        {"BlanksThenSlashIsEmptyRow", "   / note\n", 16, {{}}},
        {"BareLineFeedIsRow", "\n", 16, {{"\n"}}},
        {"BlanksBeforeLineFeedLeaveLineFeedField", " \t \n", 16, {{"\n"}}},
        {"BlanksOnlyLastLineIsEmptyRow", "1\n \t ", 16, {{"1\n"}, {}}},
        {"LastLineWithoutLineFeed", "1 x\n7 a b   ", 16, {{"1", "x\n"}, {"7", "a", "b"}}},
        {"NulEndsContent", std::string("5 ab\0cd\n", 8), 16, {{"5", "ab"}}},
        {"NulFirstIsNoRow", std::string("\0 5 ab\n6\n", 9), 16, {{"6\n"}}},
        {"CrLfReadsAsLf", "1 a\r\n2 b\r\n", 16, {{"1", "a\n"}, {"2", "b\n"}}},
        {"LoneCrStaysInField", "1 a\rb\n", 16, {{"1", "a\rb\n"}}},
        {"TwentyFieldsKeepEleven",
         joined(twenty) + "\n",
         11,
         {{twenty.begin(), twenty.begin() + 11}}},
        {"LongLineCutInto1023BytePieces",
         repeated('a', 1500),
         16,
         {{repeated('a', 1023)}, {repeated('a', 477)}}},
        // The dropped CR does not count toward the piece, so LF still fits in it.
        {"CrLfAtPieceEnd", repeated('a', 1022) + "\r\n", 16, {{repeated('a', 1022) + "\n"}}},
        {"LineFeedPastPieceIsOwnRow",
         repeated('a', 1023) + "\n",
         16,
         {{repeated('a', 1023)}, {"\n"}}},
        {"EmptyFile", "", 16, {}},
    };
}

class ReaderLineRules : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderLineRules, GivesExpectedRows) {
    const ReaderCase& c = GetParam();
    TempDataRoot root;
    const std::string file = root.writeList(0, 0, "list.dat", c.bytes);

    // Ten rows of room, more than any case fills; the size is checked afterwards, so the reader
    // must not resize the vector.
    std::vector<DataRow> rows(10);
    const int produced = DataListReader::readDataList(file, c.maxColumns, rows);

    ASSERT_EQ(produced, static_cast<int>(c.rows.size()));
    ASSERT_EQ(rows.size(), 10u);
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
        // Only the produced rows are checked, and each must hold exactly maxColumns fields.
        ASSERT_EQ(rows[r].size(), static_cast<std::size_t>(c.maxColumns)) << "row " << r;
        for (int col = 0; col < c.maxColumns; ++col) {
            const std::string expected =
                col < static_cast<int>(c.rows[r].size()) ? c.rows[r][col] : std::string();
            EXPECT_EQ(rows[r][col], expected) << "row " << r << " column " << col;
        }
    }
}

// Each case is named after its name field in the test output.
INSTANTIATE_TEST_SUITE_P(Lines, ReaderLineRules, ::testing::ValuesIn(readerCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DataListReader, NeverStoresPastTheTableCapacity) {
    TempDataRoot root;
    const std::string file = root.writeList(0, 0, "list.dat", "1 a\n\n3 c\n4 d\n5 e\n");

    std::vector<DataRow> rows(3);
    EXPECT_EQ(DataListReader::readDataList(file, 2, rows), 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], "1");
    EXPECT_EQ(rows[1][0], "\n");
    EXPECT_EQ(rows[2][0], "3");
}

// A table read again keeps no field of the earlier read: not the columns the new
// line leaves out, nor the columns beyond a smaller column count.
TEST(DataListReader, ReadingAgainOverwritesEveryField) {
    TempDataRoot root;
    const std::string wide = root.writeList(0, 0, "wide.dat", "1 a b c\n2 x y z\n");
    const std::string narrow = root.writeList(0, 0, "narrow.dat", "7\n8 q\n");

    std::vector<DataRow> rows(2);
    ASSERT_EQ(DataListReader::readDataList(wide, 4, rows), 2);
    ASSERT_EQ(DataListReader::readDataList(narrow, 4, rows), 2);
    EXPECT_EQ(rows[0], (DataRow{"7\n", "", "", ""}));
    EXPECT_EQ(rows[1], (DataRow{"8", "q\n", "", ""}));

    // With two columns the rows shrink to two fields, dropping columns 2 and 3 of the previous
    // read.
    ASSERT_EQ(DataListReader::readDataList(wide, 2, rows), 2);
    EXPECT_EQ(rows[0], (DataRow{"1", "a"}));
}

// With an empty vector the reader stores nothing and returns 0.
TEST(DataListReader, ZeroCapacityReadsNothing) {
    TempDataRoot root;
    const std::string file = root.writeList(0, 0, "list.dat", "1 a\n");
    std::vector<DataRow> rows;
    EXPECT_EQ(DataListReader::readDataList(file, 16, rows), 0);
    EXPECT_TRUE(rows.empty());
}

// A file that cannot be opened returns 0 and leaves the default-built, empty rows untouched.
TEST(DataListReader, MissingFileGivesNoRows) {
    TempDataRoot root;
    std::vector<DataRow> rows(4);
    EXPECT_EQ(DataListReader::readDataList(root.path() + "/absent.dat", 16, rows), 0);
    for (const DataRow& row : rows) EXPECT_TRUE(row.empty());
}

TEST(DataListReader, FolderInsteadOfFileGivesNoRows) {
    TempDataRoot root;
    std::vector<DataRow> rows(4);
    // Passing the data folder itself rather than a list file also returns 0.
    EXPECT_EQ(DataListReader::readDataList(root.path() + "/hlvt_data", 16, rows), 0);
}

}  // namespace
