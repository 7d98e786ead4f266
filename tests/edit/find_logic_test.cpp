// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/find_logic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_printer.h"

namespace {

using case_printer::PrintTo;
using find_rows::Direction;

// rowCount limits the search to the first names; start is the current row (-1 for none); row is
// the expected answer, or -1 when nothing matches.
struct FindCase {
    const char* name;
    int rowCount;
    int start;
    Direction direction;
    const char* text;
    int row;
};

class FindRow : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindRow, AnswersTheRowToMoveTo) {
    // Rows 0 and 3 differ only in case, row 4 has an empty name, and only row 5 contains "on".
    const std::vector<std::string> names{"Frost", "fire", "Ember", "frost", "", "Stone"};
    const FindCase& c = GetParam();
    // A case may not search more rows than there are names.
    ASSERT_LE(c.rowCount, static_cast<int>(names.size()));
    // at() throws for a row outside the names, so a read past the rows fails the case.
    const auto nameOf = [&](int row) { return names.at(static_cast<std::size_t>(row)); };
    EXPECT_EQ(find_rows::findRow(c.rowCount, c.start, c.direction, c.text, nameOf), c.row);
}

// Short aliases keep each case on one line.
constexpr Direction kNext = Direction::Next;
constexpr Direction kPrevious = Direction::Previous;

// In StartPastTheEnd only rows 0, 1 and 3 are searched, and all contain "f". Next from 5 gives 0,
// previous from 5 gives 3. OnlyTheRowsThereAre leaves Stone out, so nothing matches.
INSTANTIATE_TEST_SUITE_P(
    Rows, FindRow,
    ::testing::Values(FindCase{"NextAfterStart", 6, 0, kNext, "fro", 3},
                      FindCase{"NextWrapsToTheTop", 6, 3, kNext, "fro", 0},
                      FindCase{"PreviousBeforeStart", 6, 3, kPrevious, "fro", 0},
                      FindCase{"PreviousWrapsToTheBottom", 6, 0, kPrevious, "fro", 3},
                      FindCase{"EitherCase", 6, 0, kNext, "EMB", 2},
                      FindCase{"PartOfTheName", 6, 0, kNext, "on", 5},
                      FindCase{"LoneMatchIsFoundAgain", 6, 2, kNext, "ember", 2},
                      FindCase{"NoMatch", 6, 1, kNext, "ice", -1},
                      FindCase{"EmptyTextFindsNothing", 6, 0, kNext, "", -1},
                      FindCase{"NoCurrentRowNextStartsAtTheTop", 6, -1, kNext, "fro", 0},
                      FindCase{"NoCurrentRowPreviousStartsAtTheBottom", 6, -1, kPrevious, "fro", 3},
                      FindCase{"StartPastTheEndNext", 4, 5, kNext, "f", 0},
                      FindCase{"StartPastTheEndPrevious", 4, 5, kPrevious, "f", 3},
                      FindCase{"OnlyTheRowsThereAre", 3, 0, kNext, "stone", -1},
                      FindCase{"NoRows", 0, 0, kNext, "f", -1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
