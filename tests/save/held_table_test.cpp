// SPDX-License-Identifier: GPL-3.0-or-later
// A save held as its header and the soul table: it answers every open as a whole
// read answers it, holds the soul table's bytes and not the save's, writes the
// bytes a whole save writes after the same edits, and writes nothing when its file
// is no longer the file it read.

#include <errno.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "save/save_fixture.h"
#include "save/save_journal.h"
#include "support/case_printer.h"
#include "support/file_helpers.h"

namespace {

using case_printer::PrintTo;
using Image = std::vector<unsigned char>;

Image manyItems(int variant, int items, int souls, std::size_t trailing) {
    SaveBuilder builder(variant);
    builder.noise(7).probe(variant == layout::kOstrel ? 150 : 9).table0(3).table2(2);
    for (int i = 0; i < items; ++i) builder.unit(i + 1, i % 3 == 0 ? kinds::kSword : kinds::kOre);
    for (int s = 0; s < souls; ++s) builder.soul({100 + s % 7, s});
    builder.trailing(Image(trailing, 0x5a));
    return builder.build();
}

struct Held {
    SaveFixture f;
    std::string path = f.root.path() + "/game.sav";
    std::string out = f.root.path() + "/out.sav";

    explicit Held(const Image& image) { writeBytes(path, image); }
    int read() { return f.save.ReadHeldTable(path, layout::kSoulTable, f.options); }
};

// --- Opens answer as the whole read answers -----------------------------------------

SaveFile::RawReader failsAfter(std::size_t bytes) {
    auto done = std::make_shared<std::size_t>(0);
    return [done, bytes](int fd, void* data, std::size_t size) -> ssize_t {
        if (*done >= bytes) {
            errno = EIO;
            return -1;
        }
        const ssize_t n = read(fd, data, std::min(size, bytes - *done));
        if (n > 0) *done += static_cast<std::size_t>(n);
        return n;
    };
}

struct OpenCase {
    const char* name;
    int answer;  // of the whole read
    Image image;
    int saveType = layout::kAutomatic;
    std::function<SaveFile::RawReader(const Image&)> reader;  // empty: read(2)
};

using ReaderOf = std::function<SaveFile::RawReader(const Image&)>;
OpenCase openCase(const char* name, int answer, Image image, int saveType = layout::kAutomatic,
                  ReaderOf reader = {}) {
    return {name, answer, std::move(image), saveType, std::move(reader)};
}

class HeldOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(HeldOpen, AnswersAsTheWholeRead) {
    const OpenCase& c = GetParam();
    Held whole(c.image);
    Held held(c.image);
    whole.f.options.saveType = held.f.options.saveType = c.saveType;
    if (c.reader) {
        whole.f.save.setRawReader(c.reader(c.image));
        held.f.save.setRawReader(c.reader(c.image));
    }
    const int expected = whole.f.save.ReadSaveFile(whole.path, whole.f.options);
    ASSERT_EQ(expected, c.answer);
    EXPECT_EQ(held.read(), expected);
    EXPECT_EQ(held.f.save.lastRead().status, whole.f.save.lastRead().status);
    EXPECT_EQ(held.f.save.lastRead().error, whole.f.save.lastRead().error);
    EXPECT_EQ(held.f.save.lastDamage().part, whole.f.save.lastDamage().part);
    EXPECT_EQ(held.f.save.lastDamage().table, whole.f.save.lastDamage().table);
    EXPECT_EQ(held.f.save.lastDamage().value, whole.f.save.lastDamage().value);
    EXPECT_EQ(held.f.save.hasHeader(), expected == 1);
    if (expected != 1) return;
    EXPECT_FALSE(held.f.save.holdsAllTables());
    EXPECT_EQ(held.f.save.variant(), whole.f.save.variant());
    const auto header = whole.f.save.headerBytes();
    EXPECT_EQ(Image(held.f.save.headerBytes().begin(), held.f.save.headerBytes().end()),
              Image(header.begin(), header.end()));
    ASSERT_EQ(held.f.save.TableCount(layout::kSoulTable),
              whole.f.save.TableCount(layout::kSoulTable));
    for (int row = 0; row < whole.f.save.TableCount(layout::kSoulTable); ++row)
        EXPECT_EQ(held.f.save.soulAt(row), whole.f.save.soulAt(row)) << row;
    EXPECT_EQ(held.f.save.JoinedSize(), whole.f.save.JoinedSize());
}

Image knownImage(int variant = layout::kHalvet) { return manyItems(variant, 40, 5, 30); }

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldOpen,
    ::testing::Values(
        openCase("Halvet", 1, knownImage()), openCase("Ostrel", 1, knownImage(layout::kOstrel)),
        openCase("OstrelForcedOnHalvet", 1, knownImage(), layout::kOstrel),
        openCase("NoSouls", 1, manyItems(layout::kHalvet, 3, 0, 0)), openCase("Empty", 0, {}),
        openCase("ShorterThanASave", 0, Image(40000, 1)),
        openCase("TableCountPastTheEnd", -1,
                 SaveBuilder().rawTableCount(layout::kSoulTable, 1000).build()),
        openCase("NegativeCount", -1, SaveBuilder().rawTableCount(layout::kItemTable, -2).build()),
        openCase("TailPastTheEnd", -1, SaveBuilder().rawTailWordCount(1 << 20).build()),
        openCase("ProbeOfNoVariant", 0, SaveBuilder().probe(5000).build()),
        openCase("ShrinksInsideTheHeader", 0, knownImage(), layout::kAutomatic,
                 [](const Image&) { return shrinksTo(60000); }),
        openCase("ShrinksInsideTableOne", -1, knownImage(), layout::kAutomatic,
                 [](const Image& image) { return shrinksTo(image.size() - 2000); }),
        openCase("ShrinksInsideTheSoulTable", -1, knownImage(), layout::kAutomatic,
                 [](const Image& image) { return shrinksTo(image.size() - 30 - 12); }),
        openCase("ShrinksInsideTheTrailingBlock", 1, knownImage(), layout::kAutomatic,
                 [](const Image& image) { return shrinksTo(image.size() - 10); }),
        openCase("ReadErrorInTableOne", 0, knownImage(), layout::kAutomatic,
                 [](const Image&) { return failsAfter(70000); })),
    [](const auto& info) { return std::string(info.param.name); });

// --- What it holds ---------------------------------------------------------------------

// 20 000 records of table 1 (8 MB): the whole read holds them, the held save the
// header and the soul table with its room to grow.
TEST(HeldTable, HoldsTheHeaderAndTheSoulTableNotTheSave) {
    const Image image = manyItems(layout::kHalvet, 20000, 12, 50000);
    Held whole(image);
    ASSERT_EQ(whole.f.save.ReadSaveFile(whole.path, whole.f.options), 1);
    EXPECT_GE(whole.f.save.heldBytes(), image.size());

    Held held(image);
    ASSERT_EQ(held.read(), 1);
    const std::size_t header = held.f.save.HeaderSize();
    const std::size_t souls = 12 * sizeof(SoulEntry);
    EXPECT_GE(held.f.save.heldBytes(), header + souls);
    EXPECT_LE(held.f.save.heldBytes(),
              header + souls + layout::kGrowthStep * sizeof(SoulEntry) + 4096);
    // Another held read over a save read whole lets the whole save's memory go.
    ASSERT_EQ(whole.f.save.ReadHeldTable(whole.path, layout::kSoulTable, whole.f.options), 1);
    EXPECT_EQ(whole.f.save.heldBytes(), held.f.save.heldBytes());
}

// Work on the tables left in the file finds nothing there: it answers nothing and
// reads nothing outside what is held, and a whole read afterwards holds all again.
TEST(HeldTable, WorkOnTheOtherTablesFindsNothing) {
    const Image image = knownImage();
    Held held(image);
    ASSERT_EQ(held.read(), 1);
    SaveFile& save = held.f.save;
    EXPECT_TRUE(save.JoinSave().empty());
    Image buffer(image.size() + 10);
    EXPECT_EQ(save.JoinSave(buffer), 0u);
    EXPECT_EQ(save.AddItem(CItem::fresh(0, kinds::kSword)), 0);
    EXPECT_EQ(save.ApplyItemCounts(), 0);
    const int rows[] = {0};
    EXPECT_EQ(save.RemoveItems(rows), 0);
    EXPECT_EQ(save.removeRecord(layout::kItemTable, 0), 0);
    EXPECT_EQ(save.appendItemRef({1, 2}), save.TableCount(layout::kItemRefTable));
    EXPECT_THROW(save.itemAt(0), std::out_of_range);
    EXPECT_THROW(save.recordBytes(layout::kTable0, 0), std::out_of_range);
    EXPECT_EQ(save.itemList().size(), 0);
    EXPECT_EQ(save.equipList().size(), 0);
    SaveFile other;
    ASSERT_EQ(other.ParseSave(image), 1);
    EXPECT_EQ(save.takeContentOf(other), 0);
    EXPECT_EQ(other.takeContentOf(save), 0);

    ASSERT_EQ(save.ReadSaveFile(held.path, held.f.options), 1);
    EXPECT_TRUE(save.holdsAllTables());
    EXPECT_EQ(save.JoinSave(), image);
}

// --- Its writes -------------------------------------------------------------------------

struct EditCase {
    const char* name;
    Image image;
    std::function<void(SaveFile&)> edit;
};

class HeldWrite : public ::testing::TestWithParam<EditCase> {};

// The pieces of the second pass are 1 MiB: table 1 and the trailing block of the
// larger saves span several, so the held table goes in between pieces.
TEST_P(HeldWrite, WritesWhatTheWholeSaveWrites) {
    const EditCase& c = GetParam();
    SaveFile whole;
    ASSERT_EQ(whole.ParseSave(c.image), 1);
    c.edit(whole);
    Held held(c.image);
    ASSERT_EQ(held.read(), 1);
    c.edit(held.f.save);
    EXPECT_EQ(held.f.save.JoinedSize(), whole.JoinedSize());
    ASSERT_EQ(held.f.save.WriteSaveFile(held.out), 1);
    EXPECT_EQ(readBytes(held.out), whole.JoinSave());
    EXPECT_EQ(readBytes(held.path), c.image);
    // Over the file it read, too: the rest comes from the file just before it goes.
    ASSERT_EQ(held.f.save.WriteSaveFile(), 1);
    EXPECT_EQ(readBytes(held.path), whole.JoinSave());
    // That made it another file than the one read: no more bytes are taken from it.
    std::filesystem::remove(held.out);
    EXPECT_EQ(held.f.save.WriteSaveFile(held.out), 0);
    EXPECT_EQ(held.f.save.lastWrite().failure, WriteOutcome::Failure::Changed);
    EXPECT_FALSE(std::filesystem::exists(held.out));
}

void addSouls(SaveFile& save, int n) {
    for (int i = 0; i < n; ++i) save.appendSoul({101, i});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldWrite,
    ::testing::Values(
        EditCase{"Unedited", knownImage(), [](SaveFile&) {}},
        EditCase{"OneSoulAdded", knownImage(), [](SaveFile& s) { addSouls(s, 1); }},
        EditCase{"FirstSoulOfAnEmptyTable", manyItems(layout::kHalvet, 5, 0, 20),
                 [](SaveFile& s) { addSouls(s, 1); }},
        EditCase{"FirstSoulWithoutATrailingBlock", manyItems(layout::kOstrel, 5, 0, 0),
                 [](SaveFile& s) { addSouls(s, 1); }},
        EditCase{"SoulsPastTheGrowthStep", manyItems(layout::kOstrel, 5, 1023, 7),
                 [](SaveFile& s) { addSouls(s, 3); }},
        EditCase{"SoulChanged", knownImage(layout::kOstrel),
                 [](SaveFile& s) {
                     s.setSoulAt(3, {102, -9});
                 }},
        EditCase{"SoulsRemoved", knownImage(),
                 [](SaveFile& s) {
                     s.removeRecord(layout::kSoulTable, 4);
                     s.removeRecord(layout::kSoulTable, 0);
                 }},
        EditCase{"EverySoulRemovedWithoutATrailingBlock", manyItems(layout::kHalvet, 5, 2, 0),
                 [](SaveFile& s) {
                     s.removeRecord(layout::kSoulTable, 1);
                     s.removeRecord(layout::kSoulTable, 0);
                 }},
        EditCase{"LargeTablesAndTrailingBlock", manyItems(layout::kHalvet, 9000, 40, 3000000),
                 [](SaveFile& s) {
                     addSouls(s, 2);
                     s.setSoulAt(0, {7, 7});
                 }},
        EditCase{"HeaderWordChanged", knownImage(),
                 [](SaveFile& s) { s.setHeaderInt(layout::kMoney, 123456); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A step undone puts the soul table back as the file holds it.
TEST(HeldTable, UndoneStepWritesTheFileAsItWas) {
    const Image image = knownImage();
    Held held(image);
    ASSERT_EQ(held.read(), 1);
    SaveJournal step;
    held.f.save.setJournal(&step);
    addSouls(held.f.save, 2);
    held.f.save.removeRecord(layout::kSoulTable, 1);
    held.f.save.setJournal(nullptr);
    held.f.save.undo(step);
    EXPECT_EQ(held.f.save.TableCount(layout::kSoulTable), 5);
    ASSERT_EQ(held.f.save.WriteSaveFile(held.out), 1);
    EXPECT_EQ(readBytes(held.out), image);
    held.f.save.redo(step);
    EXPECT_EQ(held.f.save.TableCount(layout::kSoulTable), 6);
}

// --- A file that is not the one read ------------------------------------------------------

struct SecondPassCase {
    const char* name;
    // The reader of the second pass, given the image the first read.
    std::function<SaveFile::RawReader(const Image&)> reader;
    WriteOutcome::Failure failure;
    int error;
};

// Bytes as read(2) gives them, the byte at offset flipped: the file holds other
// bytes under the same stamp, as a rewrite within one tick of the file clock can.
SaveFile::RawReader flipsByteAt(std::size_t offset) {
    auto at = std::make_shared<std::size_t>(0);
    return [at, offset](int fd, void* data, std::size_t size) -> ssize_t {
        const ssize_t n = read(fd, data, size);
        if (n > 0 && offset >= *at && offset < *at + static_cast<std::size_t>(n))
            static_cast<unsigned char*>(data)[offset - *at] ^= 0xff;
        if (n > 0) *at += static_cast<std::size_t>(n);
        return n;
    };
}

class HeldSecondPass : public ::testing::TestWithParam<SecondPassCase> {};

TEST_P(HeldSecondPass, WritesNothing) {
    const SecondPassCase& c = GetParam();
    const Image image = manyItems(layout::kHalvet, 3000, 4, 2000);
    Held held(image);
    // The first pass reads the file as it is; the second through the case's reader.
    auto second = std::make_shared<SaveFile::RawReader>();
    held.f.save.setRawReader([second](int fd, void* data, std::size_t size) -> ssize_t {
        return *second ? (*second)(fd, data, size) : read(fd, data, size);
    });
    ASSERT_EQ(held.read(), 1);
    *second = c.reader(image);
    held.f.save.appendSoul({101, 1});
    for (const std::string& target : {held.out, std::string()}) {
        EXPECT_EQ(held.f.save.WriteSaveFile(target), 0);
        EXPECT_EQ(held.f.save.lastWrite().failure, c.failure);
        EXPECT_EQ(held.f.save.lastWrite().error, c.error);
        *second = c.reader(image);
    }
    EXPECT_EQ(readBytes(held.path), image);
    EXPECT_EQ(folderEntries(held.f.root.path()).size(), 3u);  // the lists' folders and game.sav
    EXPECT_FALSE(std::filesystem::exists(held.out));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeldSecondPass,
    ::testing::Values(
        SecondPassCase{"OtherHeaderByte", [](const Image&) { return flipsByteAt(100); },
                       WriteOutcome::Failure::Changed, 0},
        SecondPassCase{"OtherItemByte",
                       [](const Image& image) { return flipsByteAt(image.size() / 2); },
                       WriteOutcome::Failure::Changed, 0},
        SecondPassCase{"OtherSoulByte",
                       [](const Image& image) { return flipsByteAt(image.size() - 2000 - 3); },
                       WriteOutcome::Failure::Changed, 0},
        SecondPassCase{"OtherTrailingByte",
                       [](const Image& image) { return flipsByteAt(image.size() - 1); },
                       WriteOutcome::Failure::Changed, 0},
        SecondPassCase{"EndsEarly",
                       [](const Image& image) { return shrinksTo(image.size() - 500); },
                       WriteOutcome::Failure::Changed, 0},
        SecondPassCase{"ReadError", [](const Image&) { return failsAfter(900000); },
                       WriteOutcome::Failure::System, EIO}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
