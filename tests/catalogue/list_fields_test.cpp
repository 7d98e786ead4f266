// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "catalogue/list_numbers.h"
#include "catalogue/list_text.h"
#include "support/case_printer.h"

namespace {

using case_printer::PrintTo;

// The int32 limits that out-of-range fields are expected to clamp to: "2147483648" must read as
// kMax rather than wrap round to kMin.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Each row holds one field text and the value each of the two integer parsers must give for it.
// The two columns differ only where the parsers part ways. For "1e2", parseListInt stops at the
// 'e' and gives 1, while parseListTruncated reads the exponent and gives 100.
struct NumberCase {
    const char* name;
    const char* field;
    std::int32_t integer;    // parseListInt
    std::int32_t truncated;  // parseListTruncated
};

class ListNumbers : public ::testing::TestWithParam<NumberCase> {};

// Both parsers run on the same field, so each row fixes where they agree and where they differ.
TEST_P(ListNumbers, ReadAsTheListsSay) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(parseListInt(c.field), c.integer);
    EXPECT_EQ(parseListTruncated(c.field), c.truncated);
}

// The rows cover plain forms, text after the digits (which ends the number), signs, fractions cut
// toward zero ("-3.7" gives -3 from both) and clamping to the int32 limits. They also cover
// exponents beyond double range: there parseListTruncated clamps overflow to kMax or kMin and
// underflow ("1e-400", "5000e-330") to 0, while parseListInt keeps only the leading digits. The
// lambda names each test after its row.
INSTANTIATE_TEST_SUITE_P(
    Fields, ListNumbers,
    ::testing::Values(NumberCase{"Empty", "", 0, 0}, NumberCase{"Plain", "12", 12, 12},
                      NumberCase{"Negative", "-12", -12, -12}, NumberCase{"Plus", "+7", 7, 7},
                      NumberCase{"LineFeedAfter", "7\n", 7, 7},
                      NumberCase{"TextAfterDigits", "12abc", 12, 12},
                      NumberCase{"NoDigits", "abc", 0, 0}, NumberCase{"TwoSigns", "--5", 0, 0},
                      NumberCase{"Fraction", "12.9", 12, 12},
                      NumberCase{"NegativeFraction", "-3.7", -3, -3},
                      NumberCase{"FractionOnly", ".5", 0, 0}, NumberCase{"Exponent", "1e2", 1, 100},
                      NumberCase{"IntMax", "2147483647", kMax, kMax},
                      NumberCase{"IntMin", "-2147483648", kMin, kMin},
                      NumberCase{"PastIntMax", "2147483648", kMax, kMax},
                      NumberCase{"FarPastIntMin", "-99999999999999999999", kMin, kMin},
                      NumberCase{"HugeFraction", "3000000000.5", kMax, kMax},
                      NumberCase{"PastDoubleRange", "1e400", 1, kMax},
                      NumberCase{"NegativePastDoubleRange", "-1e400", -1, kMin},
                      NumberCase{"BelowDoubleRange", "1e-400", 1, 0},
                      NumberCase{"ManyDigitsNegativeExponent", "5000e-330", 5000, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A trailing line feed is ignored, a non-number gives 0, and values past float range clamp to plus
// or minus float max instead of becoming infinite.
TEST(ListFloat, ReadsDecimalsAndClampsToFloatRange) {
    EXPECT_FLOAT_EQ(parseListFloat("1.5"), 1.5f);
    EXPECT_FLOAT_EQ(parseListFloat("-0.25\n"), -0.25f);
    EXPECT_FLOAT_EQ(parseListFloat("x"), 0.0f);
    EXPECT_FLOAT_EQ(parseListFloat("1e50"), std::numeric_limits<float>::max());
    EXPECT_FLOAT_EQ(parseListFloat("-1e50"), -std::numeric_limits<float>::max());
}

// A code page name handed to ListTextDecoder, the raw bytes of a field, and the UTF-8 text it must
// decode to.
struct DecodeCase {
    const char* name;
    const char* codePage;
    std::string bytes;
    std::string utf8;
};

class ListDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(ListDecoding, GivesUtf8) {
    const DecodeCase& c = GetParam();
    const ListTextDecoder decoder(c.codePage);
    EXPECT_EQ(decoder.decode(c.bytes), c.utf8);
}

// The first rows mix single-byte ASCII with valid double-byte pairs. The rest are malformed: a bad
// trail byte, a lead byte at the end, or an unassigned pair. Each becomes one U+FFFD, written as
// its three UTF-8 bytes, and a rejected trail byte is kept as its own character. The literals are
// split so a hex escape cannot take in a following hex digit such as the "7".
INSTANTIATE_TEST_SUITE_P(
    Bytes, ListDecoding,
    ::testing::Values(DecodeCase{"GbkSword", "windows-936", "\xBD\xA3", "剑"},
                      DecodeCase{"GbkMixed", "windows-936",
                                 "A\xBB\xF0\xBB\xEA"
                                 "7",
                                 "A火魂7"},
                      DecodeCase{"GbkEuro", "windows-936", "\x80", "€"},
                      DecodeCase{"Big5Sword", "windows-950", "\xBC\x43", "劍"},
                      DecodeCase{"Big5Attack", "windows-950", "\xA7\xF0\xC0\xBB", "攻擊"},
                      DecodeCase{"GbkBadTrail", "windows-936",
                                 "a\x81\x7f"
                                 "z",
                                 "a\xEF\xBF\xBD\x7f"
                                 "z"},
                      DecodeCase{"GbkLoneLeadAtEnd", "windows-936", "a\xBD", "a\xEF\xBF\xBD"},
                      DecodeCase{"Big5BadTrail", "windows-950",
                                 "\xA4\x7F"
                                 "z",
                                 "\xEF\xBF\xBD\x7F"
                                 "z"},
                      DecodeCase{"Big5UnassignedPair", "windows-950",
                                 "a\xA3\xC5"
                                 "z",
                                 "a\xEF\xBF\xBD"
                                 "z"}),
    [](const auto& info) { return std::string(info.param.name); });

// The last field of a list line still carries its line feed. fieldText drops that one, so a field
// of only "\n" or an empty field both give an empty string.
TEST(ListFieldText, DropsTheLastFieldsLineFeed) {
    const ListTextDecoder decoder("windows-936");
    EXPECT_EQ(decoder.fieldText("\xBD\xA3\n", 50), "剑");
    EXPECT_EQ(decoder.fieldText("\n", 50), "");
    EXPECT_EQ(decoder.fieldText("", 50), "");
}

// The expected results keep at most limit − 1 bytes (49 of 60 'x' for a limit of 50). A
// double-byte character that would straddle that cut is dropped whole.
TEST(ListFieldText, CutsLongTextsOnACharacterBoundary) {
    const ListTextDecoder decoder("windows-936");
    std::string sword;
    std::string swords;
    // Thirty two-byte characters make 60 bytes, longer than either limit used below.
    for (int i = 0; i < 30; ++i) {
        sword += "\xBD\xA3";
        swords += "剑";
    }
    // 49 bytes fit a field of 50: 24 whole characters, never half of the 25th.
    std::string expected;
    // 24 characters take 48 bytes. The 25th would need bytes 49 and 50, one more than the 49
    // allowed.
    for (int i = 0; i < 24; ++i) expected += "剑";
    EXPECT_EQ(decoder.fieldText(sword, 50), expected);
    // A single-byte start shifts the boundary: 1 + 25 characters fill 51 bytes.
    EXPECT_EQ(decoder.fieldText("a" + sword, 52), "a" + expected + "剑");
    // Single-byte text has no pairs to respect, so it is cut at exactly 49 bytes.
    EXPECT_EQ(decoder.fieldText(std::string(60, 'x'), 50), std::string(49, 'x'));
}

// doubleByteCut returns how many leading bytes fit in the given count without splitting a pair.
// "ab" in 5 gives 2. Two pairs in 3 gives 2. "a" plus a pair in 2 gives 1, since the pair would
// need bytes 1 and 2. A pair then "x" in 3 gives all 3.
TEST(DoubleByteCut, KeepsPairsWhole) {
    EXPECT_EQ(doubleByteCut("ab", 5), 2u);
    EXPECT_EQ(doubleByteCut("\xBD\xA3\xBD\xA3", 3), 2u);
    EXPECT_EQ(doubleByteCut("a\xBD\xA3", 2), 1u);
    EXPECT_EQ(doubleByteCut("\xBD\xA3x", 3), 3u);
}

}  // namespace
