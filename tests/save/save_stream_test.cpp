// SPDX-License-Identifier: GPL-3.0-or-later
// A save read front to back through the stream answers what the open answers, on
// the same file and the same reads: the same result, the same damage, and for an
// accepted save the same bytes (header and pieces in order are the joined image),
// the same counts, and the same equipment and quantities as the loaded lists.

#include "save/save_stream.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "save/save_fixture.h"
#include "save/save_summary.h"
#include "support/file_helpers.h"

namespace {

using Image = std::vector<unsigned char>;

// Enough item records for table 1 to come in more than one piece.
Image manyUnits() {
    SaveBuilder builder;
    for (int i = 0; i < 3000; ++i) builder.unit(i + 1, i % 3 == 0 ? kinds::kSword : kinds::kHerb);
    return builder.table0(5).table2(7).soul({3, 4}).trailing(Image(5000, 9)).build();
}

enum class Reads { Whole, ShrinkTo, FailAfter };

struct StreamCase {
    const char* name;
    Image image;
    Reads reads = Reads::Whole;
    std::size_t bytes = 0;  // where the reads stop or fail
    int saveType = layout::kAutomatic;
};
void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

SaveFile::RawReader readerFor(const StreamCase& c) {
    if (c.reads == Reads::Whole) return {};
    auto done = std::make_shared<std::size_t>(0);
    const bool fails = c.reads == Reads::FailAfter;
    const std::size_t stop = c.bytes;
    return [done, fails, stop](int fd, void* data, std::size_t size) -> ssize_t {
        if (*done >= stop) {
            if (!fails) return 0;
            errno = EIO;
            return -1;
        }
        const ssize_t n = read(fd, data, std::min(size, stop - *done));
        if (n > 0) *done += static_cast<std::size_t>(n);
        return n;
    };
}

class StreamAnswersAsTheOpen : public testing::TestWithParam<StreamCase> {};

TEST_P(StreamAnswersAsTheOpen, SameResultBytesAndLists) {
    const StreamCase& c = GetParam();
    SaveFixture f;
    f.options.saveType = c.saveType;
    const std::string path = f.root.path() + "/game.sav";
    writeBytes(path, c.image);
    f.save.setRawReader(readerFor(c));
    const int opened = f.save.ReadSaveFile(path, f.options);

    // The same at any piece size: one record at a time (a smaller size is taken as
    // the largest record), the usual one and the one of a save written through.
    for (const std::size_t pieceBytes :
         {std::size_t{1}, SaveStream::kPieceBytes, SaveStream::kWriteThroughPieceBytes}) {
        SCOPED_TRACE(pieceBytes);
        SaveStream stream(f.options.saveType, path, readerFor(c), pieceBytes);
        int streamed = stream.open();
        Image bytes(stream.header().begin(), stream.header().end());
        SaveSummary summary(&f.catalogue);
        if (streamed == 1) {
            SaveStream::Piece piece;
            while (stream.next(piece)) {
                if (piece.block >= 0 && piece.block < layout::kTableCount) {
                    ASSERT_EQ(piece.bytes.size() % layout::kRecordSize[piece.block], 0u);
                }
                ASSERT_LE(piece.bytes.size(), std::max<std::size_t>(pieceBytes, 416));
                bytes.insert(bytes.end(), piece.bytes.begin(), piece.bytes.end());
                summary.take(piece);
            }
            streamed = stream.result();
        }
        ASSERT_EQ(streamed, opened);
        EXPECT_EQ(stream.lastRead().status, f.save.lastRead().status);
        if (opened == -1) {
            EXPECT_EQ(stream.lastDamage().part, f.save.lastDamage().part);
            EXPECT_EQ(stream.lastDamage().table, f.save.lastDamage().table);
            EXPECT_EQ(stream.lastDamage().value, f.save.lastDamage().value);
        }
        if (opened != 1) continue;
        EXPECT_EQ(bytes, f.save.JoinSave());
        EXPECT_EQ(stream.variant(), f.save.variant());
        for (int t = 0; t < layout::kTableCount; ++t)
            EXPECT_EQ(stream.count(t), f.save.TableCount(t));
        EXPECT_EQ(stream.trailingLength(), f.save.trailingBytes().size());
        EXPECT_EQ(summary.equipment(), f.save.equipList().size());
        EXPECT_EQ(summary.counts(), f.save.itemCounts());
        EXPECT_EQ(stream.readStamp(), f.save.readStamp());
    }
}

const Image kSmall = SaveBuilder()
                         .probe(9)
                         .unit(1, kinds::kSword)
                         .unit(2, kinds::kHerb)
                         .trailing(Image(300, 7))
                         .build();
const Image kMany = manyUnits();

INSTANTIATE_TEST_SUITE_P(
    Cases, StreamAnswersAsTheOpen,
    testing::Values(
        StreamCase{"Small", kSmall}, StreamCase{"ManyPieces", kMany},
        StreamCase{"Ostrel", SaveBuilder(layout::kOstrel).probe(150).unit(4, kinds::kHerb).build()},
        StreamCase{"ForcedOstrel", SaveBuilder(layout::kOstrel).probe(500).build(), Reads::Whole, 0,
                   layout::kOstrel},
        StreamCase{"ProbeRefused", SaveBuilder().probe(201).build()},
        StreamCase{"TooShort", Image(layout::kMinSaveSize - 1, 0)},
        StreamCase{"NegativeCount", SaveBuilder().rawTableCount(2, -1).build()},
        StreamCase{"TablePastTheEnd", SaveBuilder().rawTableCount(4, 3).soul({1, 1}).build()},
        StreamCase{"TailPastTheEnd", SaveBuilder().rawTailWordCount(100000).build()},
        StreamCase{"CutInTheHeader", kSmall, Reads::ShrinkTo, 66000},
        StreamCase{"CutInTheTailWords",
                   SaveBuilder().tailWords(std::vector<std::int32_t>(50, 3)).build(),
                   Reads::ShrinkTo, 66680},
        StreamCase{"CutInTheItems", kMany, Reads::ShrinkTo, 900000},
        StreamCase{"CutInTheTrailingBlock", kSmall, Reads::ShrinkTo, kSmall.size() - 100},
        StreamCase{"CutAtTheTablesEnd", kSmall, Reads::ShrinkTo, kSmall.size() - 300},
        StreamCase{"ReadFailsInTheItems", kMany, Reads::FailAfter, 700000},
        StreamCase{"ReadFailsInTheTrailingBlock", kMany, Reads::FailAfter, kMany.size() - 10}),
    [](const testing::TestParamInfo<StreamCase>& info) { return std::string(info.param.name); });

// The open's parse in place answers the copying parse and keeps table 1 where it
// lies; the table still grows by the 1024-record rule and joins as it should.
TEST(ParseInPlace, MatchesTheCopyingParseAndGrows) {
    SaveFixture copied;
    SaveFixture inPlace;
    const Image image = manyUnits();
    ASSERT_EQ(copied.parse(image), 1);
    ByteBuffer buffer(image.begin(), image.end());
    ASSERT_EQ(inPlace.save.ParseSave(buffer), 1);
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(inPlace.save.JoinSave(), image);
    EXPECT_EQ(inPlace.save.capacity(1), 3000);
    EXPECT_EQ(inPlace.save.itemCounts(), copied.save.itemCounts());
    EXPECT_EQ(inPlace.save.equipList().size(), copied.save.equipList().size());
    // Growing over the bytes that followed table 1 in the image.
    for (SaveFixture* f : {&copied, &inPlace}) {
        ASSERT_EQ(f->save.AddItem(CItem::fresh(0, kinds::kSword)), 1);
        ASSERT_EQ(f->save.AddItem(CItem::fresh(0, kinds::kCoat)), 1);
        EXPECT_EQ(f->save.capacity(1), 3072);
    }
    EXPECT_EQ(inPlace.save.JoinSave(), copied.save.JoinSave());
    // A second image parsed into the memory handed back.
    buffer.assign(image.begin(), image.end());
    ASSERT_EQ(inPlace.save.ParseSave(buffer), 1);
    EXPECT_EQ(inPlace.save.JoinSave(), image);
    // A refused image leaves the save and the buffer as they were.
    const Image refusedImage = SaveBuilder().probe(201).build();
    ByteBuffer refused(refusedImage.begin(), refusedImage.end());
    const std::size_t size = refused.size();
    EXPECT_EQ(inPlace.save.ParseSave(refused), 0);
    EXPECT_EQ(refused.size(), size);
    EXPECT_EQ(inPlace.save.JoinSave(), image);
}

}  // namespace
