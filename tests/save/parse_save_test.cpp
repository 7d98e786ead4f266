// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "save/binary_access.h"
#include "save/save_fixture.h"
#include "support/case_printer.h"
#include "support/file_helpers.h"

namespace {

using case_printer::PrintTo;

using Image = std::vector<unsigned char>;

struct LengthCase {
    const char* name;
    int variant;
    std::int32_t probe;
    int setting;
    int expected;
    int expectedVariant;
};

class ParseDecision : public ::testing::TestWithParam<LengthCase> {};

// With a setting of -1 the probe picks the variant; a setting of 0 or 1 forces it whatever the
// probe holds. A refusal must leave no header behind. An acceptance must set the variant's shifts
// in the save and load the catalogue of the same variant, and the joined bytes must equal the
// input byte for byte.
TEST_P(ParseDecision, DecidesVariantFromSettingOrProbe) {
    const LengthCase& c = GetParam();
    SaveFixture f;
    f.options.saveType = c.setting;
    const Image image = SaveBuilder(c.variant).probe(c.probe).build();
    ASSERT_EQ(f.parse(image), c.expected);
    if (c.expected != 1) {
        EXPECT_FALSE(f.save.hasHeader());
        return;
    }
    const VariantShifts shifts = shiftsFor(c.expectedVariant);
    EXPECT_EQ(f.save.variant(), c.expectedVariant);
    EXPECT_EQ(f.save.shifts().d, shifts.d);
    EXPECT_EQ(f.save.shifts().b, shifts.b);
    EXPECT_EQ(f.catalogue.loadedVariant(), c.expectedVariant);
    EXPECT_EQ(f.save.HeaderSize(), layout::headerFixedSize(shifts) + 4);
    EXPECT_EQ(f.save.JoinSave(), image);
}

// Traced: with the setting at -1, probes 100 and -7 give variant 0, and probes 101 and 200 give
// variant 1. Probe 201 is refused with 0, not -1. A forced setting accepts probes 500 and 150,
// which fall outside the range of the variant they force.
INSTANTIATE_TEST_SUITE_P(Probe, ParseDecision,
                         ::testing::Values(LengthCase{"Probe100IsHalvet", 0, 100, -1, 1, 0},
                                           LengthCase{"Probe101IsOstrel", 1, 101, -1, 1, 1},
                                           LengthCase{"Probe200IsOstrel", 1, 200, -1, 1, 1},
                                           LengthCase{"Probe201IsRefused", 0, 201, -1, 0, 0},
                                           LengthCase{"NegativeProbeIsHalvet", 0, -7, -1, 1, 0},
                                           LengthCase{"ForcedOstrelTakesProbe500", 1, 500, 1, 1, 1},
                                           LengthCase{"ForcedHalvetTakesProbe150", 0, 150, 0, 1,
                                                      0}),
                         [](const auto& info) { return info.param.name; });

// The builder's smallest image is 66624 bytes. One byte less is refused with 0 and leaves no
// header. At the bound, every table has count and capacity 0 and no trailing bytes remain, so the
// whole image is header.
TEST(ParseSave, LengthBoundIs66624) {
    SaveFixture f;
    Image image = SaveBuilder().build();
    ASSERT_EQ(image.size(), 66624u);
    EXPECT_EQ(f.parse(Image(image.begin(), image.end() - 1)), 0);
    EXPECT_FALSE(f.save.hasHeader());

    ASSERT_EQ(f.parse(image), 1);
    EXPECT_EQ(f.save.HeaderSize(), 66624u);
    for (int t = 0; t < layout::kTableCount; ++t) {
        EXPECT_EQ(f.save.TableCount(t), 0) << t;
        EXPECT_EQ(f.save.capacity(t), 0) << t;
    }
    EXPECT_TRUE(f.save.trailingBytes().empty());
    EXPECT_EQ(f.save.JoinSave(), image);
}

// The fixed header size is 66620 bytes for variant 0 and 67420 for variant 1. Each tail word adds
// 4 bytes, so the three words here add 12.
TEST(ParseSave, HeaderSizeFollowsVariantAndTailWords) {
    for (int variant : {0, 1}) {
        SaveFixture f;
        const Image image =
            SaveBuilder(variant).probe(variant ? 150 : 10).tailWords({7, 8, 9}).build();
        ASSERT_EQ(f.parse(image), 1);
        EXPECT_EQ(f.save.HeaderSize(), variant ? 67420u + 12 : 66620u + 12);
    }
}

// The two soul records end exactly at the last byte. Cutting one byte makes table 4 run past the
// end, which gives -1 rather than the 0 a too-short header gets.
TEST(ParseSave, TableFourMayEndExactlyAtTheEndButNotPastIt) {
    SaveFixture f;
    const Image image = SaveBuilder().soul({101, 3}).soul({102, 4}).build();
    ASSERT_EQ(f.parse(Image(image.begin(), image.end() - 1)), -1);
    EXPECT_FALSE(f.save.hasHeader());
    ASSERT_EQ(f.parse(image), 1);
    EXPECT_TRUE(f.save.trailingBytes().empty());
    EXPECT_EQ(f.save.TableCount(4), 2);
    EXPECT_EQ(f.save.soulAt(1), (SoulEntry{102, 4}));
}

// A named builder whose image holds a count that cannot fit the bytes after it.
struct SizeCase {
    const char* name;
    SaveBuilder builder;
};

class SizeRefusal : public ::testing::TestWithParam<SizeCase> {};

// Every size refusal answers -1 and keeps no header, so nothing half-parsed stays loaded.
TEST_P(SizeRefusal, IsRefusedWithMinusOne) {
    SaveFixture f;
    EXPECT_EQ(f.parse(GetParam().builder.build()), -1);
    EXPECT_FALSE(f.save.hasHeader());
}

// The 4096 spare bytes mean that a table size which wrapped to a small value in 32-bit arithmetic
// would seem to fit. Only a size check done without wrapping refuses these counts.
SaveBuilder withCount(int t, std::int32_t count) {
    return std::move(SaveBuilder().trailing(Image(4096, 0)).rawTableCount(t, count));
}

// Negative counts, INT_MAX counts and a tail one word past the end are all refused. In
// SumWrapsTo0, table 2 records are 8 bytes each, as AppendRecords shows with 8 * 2000 bytes for
// 2000 records, so 0x10000000 of them are 2^31 bytes. The case pairs that with a count in table 3
// so that only the sum reaches the wrap.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SizeRefusal,
    ::testing::Values(
        SizeCase{"NegativeTailWordCount", std::move(SaveBuilder().rawTailWordCount(-1))},
        SizeCase{"HugeTailWordCount", std::move(SaveBuilder().rawTailWordCount(INT_MAX))},
        SizeCase{"TailOnePastTheEnd", std::move(SaveBuilder().rawTailWordCount(2))},
        SizeCase{"NegativeCountTable0", withCount(0, -1)},
        SizeCase{"NegativeCountTable3", withCount(3, INT_MIN)},
        SizeCase{"HugeItemCount", withCount(1, INT_MAX)},
        // 2^26 records of 64 bytes are 2^32 bytes: 0 in 32-bit arithmetic.
        SizeCase{"Table0BytesWrapTo0", withCount(0, 0x4000000)},
        SizeCase{"SumWrapsTo0", std::move(withCount(2, 0x10000000).rawTableCount(3, 0x10000000))}),
    [](const auto& info) { return info.param.name; });

// Forcing the variant skips the probe but not the size check. The 66624-byte image is long enough
// for variant 0, yet it is refused with -1 under variant 1.
TEST(ParseSave, OstrelForcedOnAnImageTooShortForItsDirectoryIsRefused) {
    SaveFixture f;
    f.options.saveType = 1;
    // 66624 bytes: Ostrel's tailWordCount (67300) lies past the end.
    EXPECT_EQ(f.parse(SaveBuilder().build()), -1);
    EXPECT_FALSE(f.save.hasHeader());
}

// Each unit call adds a record to table 1 and a reference to table 3, so both hold 2 rows.
// table2(5) builds five records, and a parse leaves capacity equal to count. Rows past the count
// or below zero throw out_of_range instead of reading past the table.
TEST(ParseSave, SplitsTablesAndTrailingBlock) {
    SaveFixture f;
    const Image image = SaveBuilder(1)
                            .probe(120)
                            .table0(2)
                            .unit(3, kinds::kSword)
                            .unit(4, kinds::kPotion)
                            .table2(5)
                            .soul({7, 70})
                            .trailing({9, 8, 7})
                            .build();
    ASSERT_EQ(f.parse(image), 1);
    EXPECT_EQ(f.save.TableCount(0), 2);
    EXPECT_EQ(f.save.TableCount(1), 2);
    EXPECT_EQ(f.save.TableCount(2), 5);
    EXPECT_EQ(f.save.TableCount(3), 2);
    EXPECT_EQ(f.save.capacity(2), 5);
    EXPECT_EQ(f.save.itemAt(1), CItem::fresh(4, kinds::kPotion));
    EXPECT_EQ(f.save.itemRefAt(0), (ItemRef{kinds::kSword, 3}));
    EXPECT_EQ(f.save.soulAt(0), (SoulEntry{7, 70}));
    EXPECT_EQ(
        std::vector<unsigned char>(f.save.trailingBytes().begin(), f.save.trailingBytes().end()),
        (Image{9, 8, 7}));
    // Only rows 0 and 1 exist, so row 2 is one past the end.
    EXPECT_THROW(f.save.itemAt(2), std::out_of_range);
    EXPECT_THROW(f.save.soulAt(-1), std::out_of_range);
}

// The pair holds the case name and the builder of the image that goes through a file and back.
class RoundTrip : public ::testing::TestWithParam<std::pair<const char*, SaveBuilder>> {};

TEST_P(RoundTrip, ReadThenWriteGivesTheSameBytes) {
    SaveFixture f;
    const Image image = GetParam().second.build();
    const std::string in = f.root.path() + "/in.sav";
    const std::string out = f.root.path() + "/out.sav";
    writeBytes(in, image);
    // The file path of the open goes through the same parse as ParseSave. Its result is 1 here and
    // the joined bytes equal what was written.
    ASSERT_EQ(f.save.ReadSaveFile(in), 1);
    EXPECT_EQ(f.save.JoinSave(), image);
    // Read from a file, the tables hold exactly their records, as after a parse.
    for (int t = 0; t < layout::kTableCount; ++t)
        EXPECT_EQ(f.save.capacity(t), f.save.TableCount(t)) << t;
    // An explicit path writes there. The written file must equal the input, trailing block
    // included.
    ASSERT_EQ(f.save.WriteSaveFile(out), 1);
    EXPECT_EQ(readBytes(out), image);
}

// These images cover negative ids and kinds in tables 1 and 3, INT_MIN among the tail words, a
// tail word count of 0 under variant 1, and a long trailing block. Each must survive the read and
// write unchanged.
INSTANTIATE_TEST_SUITE_P(
    Images, RoundTrip,
    ::testing::Values(std::make_pair("SmallestHalvet", SaveBuilder()),
                      std::make_pair("HalvetWithEverything",
                                     std::move(SaveBuilder()
                                                   .noise(11)
                                                   .probe(40)
                                                   .tailWords({1, -2, 3, INT_MIN})
                                                   .table0(3)
                                                   .unit(8, kinds::kSword)
                                                   .unit(2, kinds::kHerb)
                                                   .item(CItem::fresh(-4, -1))
                                                   .itemRef({-1, 99})
                                                   .table2(4)
                                                   .soul({5, 6})
                                                   .trailing(Image(333, 0xAB)))),
                      std::make_pair("OstrelWithEverything",
                                     std::move(SaveBuilder(1)
                                                   .noise(12)
                                                   .probe(180)
                                                   .tailWordCount(0)
                                                   .table0(1)
                                                   .unit(1, kinds::kOre)
                                                   .table2(2)
                                                   .soul({9, 9})
                                                   .trailing({0, 1, 2, 3, 4})))),
    [](const auto& info) { return info.param.first; });

// A refused open must not touch what is loaded, nor the state it was loaded with.
struct RefusalCase {
    // The result ReadSaveFile must give for this file.
    const char* name;
    int expected;
    // Writes the refused file at path (or leaves it missing).
    void (*make)(const std::string& path);
};

class RefusedOpen : public ::testing::TestWithParam<RefusalCase> {};

// A good variant-1 save is opened first, then the refused file. Afterwards the bytes, the variant,
// the catalogue's variant, the item list and the last path must all still belong to the good save.
TEST_P(RefusedOpen, KeepsLoadedSaveStateAndPath) {
    SaveFixture f;
    const Image loaded = SaveBuilder(1).probe(150).unit(3, kinds::kPotion).soul({1, 2}).build();
    const std::string good = f.root.path() + "/good.sav";
    writeBytes(good, loaded);
    ASSERT_EQ(f.save.ReadSaveFile(good), 1);
    // Size of the item list as built for the good save, compared after the refused open.
    const int listSize = f.save.itemList().size();

    const std::string refused = f.root.path() + "/refused.sav";
    GetParam().make(refused);
    // A missing file or a folder has no bytes to keep, so only a regular file is read back
    // afterwards.
    const bool exists = std::filesystem::exists(refused);
    const Image refusedBytes =
        exists && !std::filesystem::is_directory(refused) ? readBytes(refused) : Image{};

    EXPECT_EQ(f.save.ReadSaveFile(refused), GetParam().expected);
    EXPECT_EQ(f.save.JoinSave(), loaded);
    EXPECT_EQ(f.save.variant(), 1);
    EXPECT_EQ(f.catalogue.loadedVariant(), 1);
    EXPECT_EQ(f.save.itemList().size(), listSize);
    EXPECT_EQ(f.listed(kinds::kPotion), 1);
    // The refused path must not replace the accepted one.
    EXPECT_EQ(f.save.lastPath(), good);

    // A later save without a path lands on the file that was accepted.
    ASSERT_EQ(f.save.setHeaderInt(layout::kMoney, 4321), 1);
    // Written without a path, the save goes to the accepted file. That file then differs from the
    // loaded image only in the money field.
    ASSERT_EQ(f.save.WriteSaveFile(), 1);
    Image expected = loaded;
    binary::writeInt32(expected, layout::kMoney, 4321);
    EXPECT_EQ(readBytes(good), expected);
    // The refused file itself must be left as it was.
    if (exists && !std::filesystem::is_directory(refused)) {
        EXPECT_EQ(readBytes(refused), refusedBytes);
    }
}

// Too short, probe 201, empty, missing and folder are refused with 0. A negative count in table 4
// and a table 1 count with no record bytes behind it are refused with -1.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedOpen,
    ::testing::Values(
        RefusalCase{"TooShort", 0,
                    [](const std::string& p) {
                        Image i = SaveBuilder().build();
                        // Dropping the last byte gives 66623 bytes, one under the smallest
                        // accepted image.
                        i.pop_back();
                        writeBytes(p, i);
                    }},
        RefusalCase{"ProbeAbove200", 0,
                    [](const std::string& p) { writeBytes(p, SaveBuilder().probe(201).build()); }},
        RefusalCase{"HalvetWithNegativeCount", -1,
                    [](const std::string& p) {
                        writeBytes(p, SaveBuilder().probe(5).rawTableCount(4, -3).build());
                    }},
        RefusalCase{"HalvetWithTablesPastTheEnd", -1,
                    [](const std::string& p) {
                        writeBytes(p, SaveBuilder().probe(5).rawTableCount(1, 1).build());
                    }},
        RefusalCase{"EmptyFile", 0, [](const std::string& p) { writeBytes(p, {}); }},
        RefusalCase{"Missing", 0, [](const std::string&) {}},
        RefusalCase{"Folder", 0,
                    [](const std::string& p) { std::filesystem::create_directory(p); }}),
    [](const auto& info) { return info.param.name; });

// The working directory is changed only around the open and put back at once. The later write must
// still land on the file that was opened relative to the old working directory.
TEST(ReadSaveFile, KeepsTheAcceptedPathAbsolute) {
    SaveFixture f;
    const Image image = SaveBuilder().probe(3).build();
    writeBytes(f.root.path() + "/rel.sav", image);
    const auto home = std::filesystem::current_path();
    std::filesystem::current_path(f.root.path());
    const int result = f.save.ReadSaveFile("rel.sav");
    std::filesystem::current_path(home);  // the catalogue reload moves it as well
    ASSERT_EQ(result, 1);
    // The path is stored absolute, so the later change of directory does not redirect the save.
    EXPECT_EQ(f.save.lastPath(), f.root.path() + "/rel.sav");
    ASSERT_EQ(f.save.setHeaderInt(layout::kLife, 77), 1);
    ASSERT_EQ(f.save.WriteSaveFile(), 1);
    // Reading byte kLife as 77 shows that the edit reached the file through the stored path.
    EXPECT_EQ(readBytes(f.root.path() + "/rel.sav").at(layout::kLife), 77);
}

}  // namespace

namespace {

// A SaveFile with no catalogue still takes its variant and shifts from the save itself.
TEST(ParseSave, WithoutACatalogueTheOffsetsStillFollowTheSave) {
    // Opened from the command line before the view has set the catalogue.
    SaveFile save;
    const Image image = SaveBuilder(1).probe(130).unit(4, kinds::kPotion).build();
    ASSERT_EQ(save.ParseSave(image), 1);
    EXPECT_EQ(save.variant(), 1);
    EXPECT_EQ(save.shifts().d, 800);
    EXPECT_EQ(save.TableCount(1), 1);
    // With no catalogue to say which kinds are goods, the potion unit is listed as equipment and
    // the goods list stays empty.
    EXPECT_EQ(save.equipList().size(), 1);
    EXPECT_EQ(save.itemList().size(), 0);
    EXPECT_EQ(save.JoinSave(), image);
}

}  // namespace
