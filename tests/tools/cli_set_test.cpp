/*
 * Tests the set command, which writes named 32-bit words into a save's header. A parameterized
 * test runs every field in both variants and checks that exactly its word changes, at the offset
 * for that variant, and that info reads the value back. Other tests apply several NAME=VALUE pairs
 * in order to the save in place and map difficulty names to stored numbers. The last suite puts
 * one bad pair among good ones and expects exit 2 with no file touched.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "save/binary_access.h"
#include "support/case_printer.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli_fixture.h"

namespace {

using case_printer::PrintTo;

using ::testing::HasSubstr;
using Image = std::vector<unsigned char>;

// The offsets of the header words that differ between two images of one size.
std::vector<std::size_t> changedWords(const Image& a, const Image& b) {
    std::vector<std::size_t> offsets;
    for (std::size_t at = 0; at + 4 <= a.size() && at + 4 <= b.size(); at += 4) {
        if (!std::equal(a.begin() + at, a.begin() + at + 4, b.begin() + at)) offsets.push_back(at);
    }
    return offsets;
}

std::int32_t wordAt(const Image& image, std::size_t offset) {
    std::int32_t value = 0;
    binary::readInt32(image, offset, value);
    return value;
}

// One settable field with its byte offset in Halvet and in Ostrel saves. The character words share
// their offsets, while the companions lie 560 bytes further on in Ostrel (58072 against 57512).
struct FieldCase {
    const char* field;
    std::size_t halvetOffset;
    std::size_t ostrelOffset;
};
// Gives gtest the field name when it prints a failing parameter.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.field; }

class CliSetField : public CliFixture, public ::testing::WithParamInterface<FieldCase> {};

// Each name changes its own word and nothing else, in both variants, and info reads
// it back.
TEST_P(CliSetField, WritesItsWordOnlyAndReadsBack) {
    const FieldCase& c = GetParam();
    for (int variant : {layout::kHalvet, layout::kOstrel}) {
        SCOPED_TRACE(variant);
        // Any non-zero variant is treated as Ostrel here. A skill count of 150 lets the automatic
        // mode pick Ostrel, while 3 keeps the save Halvet.
        const Image before = knownSave(variant).probe(variant != 0 ? 150 : 3).build();
        const std::string path = saveFile("in.sav", before);
        const std::string out = folder("out.sav");
        // A negative value checks that the sign survives the write. -o sends the result to a new
        // file, so the input can be compared with its original bytes.
        const CliRun set = run({"set", path, std::string(c.field) + "=-123456", "-o", out});
        ASSERT_EQ(set.code, cli_exit::kOk) << set.err;
        EXPECT_EQ(readBytes(path), before) << "the input stays as it was";

        const Image after = readBytes(out);
        ASSERT_EQ(after.size(), before.size());
        const std::size_t offset = variant != 0 ? c.ostrelOffset : c.halvetOffset;
        // Only the field's own word may differ: for companion1 in Ostrel that is offset 58072
        // alone.
        EXPECT_EQ(changedWords(before, after), std::vector<std::size_t>{offset});
        EXPECT_EQ(wordAt(after, offset), -123456);

        const CliRun info = run({"info", out});
        ASSERT_EQ(info.code, cli_exit::kOk) << info.err;
        // g++ 12 at -O3 reports an overlapping copy inside the inlined concatenation
        // of a one-character literal and a string (GCC bug 105329), a false alarm.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
        EXPECT_THAT(info.out, HasSubstr("\n" + std::string(c.field) + ": -123456\n"));
#pragma GCC diagnostic pop
    }
}

// Each generated test is named after its field, for example …/money.
INSTANTIATE_TEST_SUITE_P(
    Fields, CliSetField,
    ::testing::Values(FieldCase{"level", 40036, 40036}, FieldCase{"experience", 40040, 40040},
                      FieldCase{"skill_points", 40048, 40048},
                      FieldCase{"attribute_points", 40052, 40052}, FieldCase{"money", 40056, 40056},
                      FieldCase{"life", 40068, 40068}, FieldCase{"inner_force", 40072, 40072},
                      FieldCase{"strength", 40092, 40092}, FieldCase{"inner", 40096, 40096},
                      FieldCase{"body", 40100, 40100}, FieldCase{"speed", 40104, 40104},
                      FieldCase{"defence", 40108, 40108}, FieldCase{"companion1", 57512, 58072},
                      FieldCase{"companion2", 57516, 58076}, FieldCase{"companion3", 57520, 58080},
                      FieldCase{"companion4", 57524, 58084}, FieldCase{"companion5", 57528, 58088}),
    [](const auto& info) { return std::string(info.param.field); });

class CliSet : public CliFixture {};

// Without -o the save itself is rewritten, and both extremes of a 32-bit int are accepted.
// changedWords returns ascending offsets, so the expected list is ordered by position in the
// header, not by argument order.
TEST_F(CliSet, SeveralFieldsOverTheSaveItself) {
    const Image before = knownSave().build();
    const std::string path = saveFile("in.sav", before);
    const CliRun set = run(
        {"set", path, "money=2147483647", "level=-2147483648", "difficulty=hardest", "money=99"});
    ASSERT_EQ(set.code, cli_exit::kOk) << set.err;
    const Image after = readBytes(path);
    EXPECT_EQ(changedWords(before, after),
              (std::vector<std::size_t>{layout::kDifficulty, layout::kPartyLevel, layout::kMoney}));
    // Pairs apply in their order: the later money wins.
    EXPECT_EQ(wordAt(after, layout::kMoney), 99);
    EXPECT_EQ(wordAt(after, layout::kPartyLevel), -2147483648);
    // The name hardest is stored as 2.
    EXPECT_EQ(wordAt(after, layout::kDifficulty), 2);
    const CliRun info = run({"info", path});
    EXPECT_THAT(info.out, HasSubstr("\ndifficulty: hardest (2)\n"));
}

// The same file is rewritten four times, and each name must leave its own stored word, from easy
// as -1 up to hardest as 2.
TEST_F(CliSet, DifficultyNamesFollowTheBox) {
    const std::string path = saveFile("in.sav", knownSave().build());
    for (const auto& [name, stored] : {std::pair{"easy", -1}, std::pair{"standard", 0},
                                       std::pair{"hard", 1}, std::pair{"hardest", 2}}) {
        ASSERT_EQ(run({"set", path, std::string("difficulty=") + name}).code, cli_exit::kOk);
        EXPECT_EQ(wordAt(readBytes(path), layout::kDifficulty), stored) << name;
    }
}

// A set command that must fail. The pairs are added after a valid money=1, and the reason is what
// the error line should show after the path.
struct RefusalCase {
    const char* name;
    std::vector<std::string> assignments;
    const char* reason;
};

class CliSetRefusal : public CliFixture, public ::testing::WithParamInterface<RefusalCase> {};

// One bad pair among good ones: one error line, exit 2, nothing written anywhere.
TEST_P(CliSetRefusal, WritesNothing) {
    const RefusalCase& c = GetParam();
    const Image before = knownSave().build();
    const std::string path = saveFile("in.sav", before);
    const std::string out = folder("out.sav");
    std::vector<std::string> args{"set", path, "money=1"};
    args.insert(args.end(), c.assignments.begin(), c.assignments.end());
    args.insert(args.end(), {"-o", out});
    const CliRun run = this->run(args);
    EXPECT_EQ(run.code, cli_exit::kUsage);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "crvn-cli: " + path + ": " + c.reason + "\n");
    EXPECT_EQ(readBytes(path), before);
    EXPECT_FALSE(std::filesystem::exists(out));
}

// 2147483648 is one above the largest 32-bit int and -2147483649 one below the smallest.
// difficulty takes only the four names, so even the number 1, which hard is stored as, is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliSetRefusal,
    ::testing::Values(
        RefusalCase{"UnknownField", {"gold=5"}, "unknown field 'gold' (see --help for the names)"},
        RefusalCase{"NotAnAssignment", {"level"}, "'level' is not NAME=VALUE"},
        RefusalCase{
            "Above32Bits", {"life=2147483648"}, "value '2147483648' of life is outside 32 bits"},
        RefusalCase{
            "Below32Bits", {"life=-2147483649"}, "value '-2147483649' of life is outside 32 bits"},
        RefusalCase{"NotANumber", {"speed=fast"}, "value 'fast' of speed is not a whole number"},
        RefusalCase{"EmptyValue", {"speed="}, "value '' of speed is not a whole number"},
        RefusalCase{"UnknownDifficulty",
                    {"difficulty=1"},
                    "difficulty '1' is none of easy|standard|hard|hardest"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
