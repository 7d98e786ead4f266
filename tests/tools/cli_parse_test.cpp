// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "support/case_printer.h"
#include "tools/cli/param_fields.h"
#include "tools/cli/value_parse.h"

namespace {

using case_printer::PrintTo;

using namespace cli_parse;

// One row of the table: the text, the result code expected, and the value when the result is
// kParsed.
struct IntCase {
    const char* name;
    std::string text;
    int result;
    std::int32_t value;  // when parsed
};

class ParseInt32 : public ::testing::TestWithParam<IntCase> {};

TEST_P(ParseInt32, AnswersAsTheTableSays) {
    const IntCase& c = GetParam();
    // 12345 is a sentinel: it shows whether a refused text wrote to value.
    std::int32_t value = 12345;
    EXPECT_EQ(parseInt32(c.text, value), c.result);
    // A refused text leaves the value alone.
    EXPECT_EQ(value, c.result == kParsed ? c.value : 12345);
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The cases hold the exact int32 bounds and one past each bound. 400 nines are kOutOfRange, but 30
// nines followed by x are kMalformed, so the form of the whole text is judged before its range.
// Spaces, a 0x prefix, two signs and decimals are all refused as malformed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseInt32,
    ::testing::Values(IntCase{"Zero", "0", kParsed, 0}, IntCase{"Plain", "2500", kParsed, 2500},
                      IntCase{"Negative", "-17", kParsed, -17}, IntCase{"Plus", "+8", kParsed, 8},
                      IntCase{"LeadingZeros", "0007", kParsed, 7},
                      IntCase{"Largest", "2147483647", kParsed, kMax},
                      IntCase{"Smallest", "-2147483648", kParsed, kMin},
                      IntCase{"OneAboveLargest", "2147483648", kOutOfRange, 0},
                      IntCase{"OneBelowSmallest", "-2147483649", kOutOfRange, 0},
                      IntCase{"ManyDigits", std::string(400, '9'), kOutOfRange, 0},
                      IntCase{"Empty", "", kMalformed, 0}, IntCase{"SignOnly", "-", kMalformed, 0},
                      IntCase{"Space", " 5", kMalformed, 0},
                      IntCase{"TrailingText", "5x", kMalformed, 0},
                      IntCase{"Hex", "0x10", kMalformed, 0},
                      IntCase{"DoubleSign", "--5", kMalformed, 0},
                      IntCase{"Decimal", "1.5", kMalformed, 0},
                      IntCase{"HugeButMalformedLater", std::string(30, '9') + "x", kMalformed, 0}),
    [](const auto& info) { return info.param.name; });

// The name ends at the first '=' and the rest, more '=' signs included, is the value. An empty
// value is accepted, but an empty name or a text with no '=' is kMalformed.
TEST(ParseAssignment, SplitsAtTheFirstEqualsSign) {
    std::string name, value;
    ASSERT_EQ(parseAssignment("money=5", name, value), kParsed);
    EXPECT_EQ(name, "money");
    EXPECT_EQ(value, "5");
    ASSERT_EQ(parseAssignment("a=b=c", name, value), kParsed);
    EXPECT_EQ(name, "a");
    EXPECT_EQ(value, "b=c");
    ASSERT_EQ(parseAssignment("level=", name, value), kParsed);
    EXPECT_EQ(value, "");
    EXPECT_EQ(parseAssignment("=5", name, value), kMalformed);
    EXPECT_EQ(parseAssignment("money", name, value), kMalformed);
    EXPECT_EQ(parseAssignment("", name, value), kMalformed);
}

TEST(ParseRow, TakesRowsInsideTheTableOnly) {
    // -7 is a sentinel; after the last, malformed call, row still holds 2 from the last accepted
    // parse.
    int row = -7;
    EXPECT_EQ(parseRow("0", 3, row), kParsed);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(parseRow("2", 3, row), kParsed);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(parseRow("3", 3, row), kOutOfRange);
    EXPECT_EQ(parseRow("-1", 3, row), kOutOfRange);
    // A table of zero rows has no valid row, so even "0" is out of range.
    EXPECT_EQ(parseRow("0", 0, row), kOutOfRange);
    // A number too large for 32 bits is kOutOfRange, not kMalformed.
    EXPECT_EQ(parseRow("99999999999", 3, row), kOutOfRange);
    EXPECT_EQ(parseRow("one", 3, row), kMalformed);
    EXPECT_EQ(row, 2);
}

struct AttributeCase {
    const char* name;
    const char* text;
    int result;
    AttributeArg attribute;
};

class ParseAttribute : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(ParseAttribute, AnswersAsTheTableSays) {
    const AttributeCase& c = GetParam();
    // {-9, -9, -9} is a sentinel that any write by a refused parse would change.
    const AttributeArg untouched{-9, -9, -9};
    AttributeArg attribute = untouched;
    EXPECT_EQ(parseAttribute(c.text, attribute), c.result);
    EXPECT_EQ(attribute, c.result == kParsed ? c.attribute : untouched);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseAttribute,
    ::testing::Values(AttributeCase{"Plain", "0:1:7", kParsed, {0, 1, 7}},
                      AttributeCase{"NegativeValue", "2:5:-3", kParsed, {2, 5, -3}},
                      AttributeCase{"TwoParts", "0:1", kMalformed, {}},
                      AttributeCase{"FourParts", "0:1:2:3", kMalformed, {}},
                      AttributeCase{"EmptyPart", "0::2", kMalformed, {}},
                      AttributeCase{"TrailingColon", "0:1:2:", kMalformed, {}},
                      AttributeCase{"Word", "str:1:2", kMalformed, {}},
                      AttributeCase{"ValueAbove32Bits", "0:1:4294967296", kOutOfRange, {}}),
    [](const auto& info) { return info.param.name; });

TEST(ParamFields, NamesEveryValueRowAndTheDifficulty) {
    // Indices run from level at 0 to defence at 11, then companion1 to companion5 at 12 to 16.
    // Matching is case-sensitive, so "Level" is unknown, and companion6 is past the last
    // companion.
    EXPECT_EQ(param_fields::findField("level"), 0);
    EXPECT_EQ(param_fields::findField("defence"), 11);
    EXPECT_EQ(param_fields::findField("companion1"), 12);
    EXPECT_EQ(param_fields::findField("companion5"), 16);
    EXPECT_EQ(param_fields::findField("difficulty"), param_fields::kDifficultyField);
    EXPECT_EQ(param_fields::findField("Level"), param_fields::kUnknown);
    EXPECT_EQ(param_fields::findField("companion6"), param_fields::kUnknown);

    int index = -5;
    // parseDifficulty returns 1 on success and sets index from easy = 0 up to hardest = 3. It
    // returns 0 for a digit or an unlisted word and leaves index as it was, which is 3 after the
    // calls above.
    ASSERT_EQ(param_fields::parseDifficulty("easy", index), 1);
    EXPECT_EQ(index, 0);
    ASSERT_EQ(param_fields::parseDifficulty("hardest", index), 1);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(param_fields::parseDifficulty("0", index), 0);
    EXPECT_EQ(param_fields::parseDifficulty("medium", index), 0);
    EXPECT_EQ(index, 3);
}

}  // namespace
