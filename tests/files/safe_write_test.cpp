// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/safe_write.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "save/save_fixture.h"
#include "support/case_printer.h"
#include "support/file_helpers.h"

namespace {

using case_printer::PrintTo;

using Image = std::vector<unsigned char>;

const Image kOld(5000, 0x11);
const Image kNew(70000, 0x22);

// Accepts at most limit bytes in all, then fails with err.
RawWriter failingAfter(std::size_t limit, int err) {
    auto written = std::make_shared<std::size_t>(0);
    return [written, limit, err](int fd, const void* data, std::size_t size) -> ssize_t {
        if (*written >= limit) {
            errno = err;
            return -1;
        }
        const std::size_t n = std::min(size, limit - *written);
        const ssize_t done = write(fd, data, n);
        if (done > 0) *written += static_cast<std::size_t>(done);
        return done;
    };
}

// Writes at most `most` bytes a call, and every third call is interrupted.
RawWriter choppy(int& calls, std::size_t most) {
    return [&calls, most](int fd, const void* data, std::size_t size) -> ssize_t {
        if (++calls % 3 == 0) {
            errno = EINTR;
            return -1;
        }
        return write(fd, data, std::min(size, most));
    };
}

class SafeWrite : public ::testing::Test {
  protected:
    TempDataRoot folder;  // a private temporary folder
    std::string target = folder.path() + "/game.sav";
    void SetUp() override { writeBytes(target, kOld); }
    void expectOnlyTargetUnchanged() {
        EXPECT_EQ(readBytes(target), kOld);
        auto names = folderEntries(folder.path());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"game.sav", "hlvt_data", "ostr_data"}));
    }
};

struct WriterCase {
    const char* name;
    std::size_t limit;
    int err;
};

class FailingWriter : public SafeWrite, public ::testing::WithParamInterface<WriterCase> {};

TEST_P(FailingWriter, LeavesTargetAndNoTemporary) {
    EXPECT_FALSE(safeWriteFile(target, kNew, failingAfter(GetParam().limit, GetParam().err)));
    expectOnlyTargetUnchanged();
}

INSTANTIATE_TEST_SUITE_P(Failures, FailingWriter,
                         ::testing::Values(WriterCase{"DiskFullHalfWay", 35000, ENOSPC},
                                           WriterCase{"DiskFullAtOnce", 0, ENOSPC},
                                           WriterCase{"IoErrorNearTheEnd", 69999, EIO}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SafeWrite, WriterThatStopsMakingProgressFails) {
    const RawWriter stuck = [](int, const void*, std::size_t) -> ssize_t { return 0; };
    EXPECT_FALSE(safeWriteFile(target, kNew, stuck));
    expectOnlyTargetUnchanged();
}

TEST_F(SafeWrite, ShortWritesAndInterruptionsAreCompleted) {
    int calls = 0;
    ASSERT_TRUE(safeWriteFile(target, kNew, choppy(calls, 1000)));
    EXPECT_EQ(readBytes(target), kNew);
    EXPECT_GT(calls, 70);
    EXPECT_EQ(folderEntries(folder.path()).size(), 3u);
}

// A file given as blocks, some empty, arrives as their concatenation however the
// writes are cut; a failure inside a later block still leaves the target alone.
TEST_F(SafeWrite, BlocksAreWrittenInOrderThroughShortWritesAndFailures) {
    const Image head(70000, 0x31), middle(3, 0x32), tail(2500, 0x33);
    const std::span<const unsigned char> blocks[] = {head, {}, middle, tail, {}};
    Image joined = head;
    // g++ 12 at -O3 sees the copies of the inlined insert read and write past the
    // vector's end (at an offset equal to its size), a known false alarm.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
    joined.insert(joined.end(), middle.begin(), middle.end());
    joined.insert(joined.end(), tail.begin(), tail.end());
#pragma GCC diagnostic pop

    EXPECT_FALSE(safeWrite(target, blocks, failingAfter(70001, EIO)).written);
    expectOnlyTargetUnchanged();

    int calls = 0;
    for (const RawWriter& writer : {choppy(calls, 999), RawWriter{}}) {
        ASSERT_TRUE(safeWrite(target, blocks, writer).written);
        EXPECT_EQ(readBytes(target), joined);
    }
    EXPECT_EQ(folderEntries(folder.path()).size(), 3u);
}

// Bytes handed over piece by piece arrive in order; a source that cannot give the
// rest, at the first piece or half way, leaves the target and no temporary, and
// the outcome carries the source's reason.
TEST_F(SafeWrite, PiecesFromASourceArriveInOrderAndAFailingSourceWritesNothing) {
    const Image whole = [] {
        Image bytes(250000);
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7);
        return bytes;
    }();
    const auto source = [&whole](std::size_t failAt, std::size_t step) {
        return [&whole, failAt, step,
                at = std::size_t{0}](std::span<const unsigned char>& piece) mutable {
            if (at >= failAt) {
                errno = EIO;
                return false;
            }
            const std::size_t n = std::min(step, whole.size() - at);
            piece = std::span<const unsigned char>(whole).subspan(at, n);
            at += n;
            return true;
        };
    };
    for (const std::size_t failAt : {std::size_t{0}, std::size_t{120000}}) {
        const WriteOutcome failed = safeWrite(target, ByteSource(source(failAt, 40000)));
        EXPECT_FALSE(failed.written) << failAt;
        EXPECT_EQ(failed.error, EIO) << failAt;
        expectOnlyTargetUnchanged();
    }
    int calls = 0;
    for (const RawWriter& writer : {choppy(calls, 999), RawWriter{}}) {
        ASSERT_TRUE(safeWrite(target, ByteSource(source(whole.size() + 1, 65536)), writer).written);
        EXPECT_EQ(readBytes(target), whole);
    }
    EXPECT_EQ(folderEntries(folder.path()).size(), 3u);
}

TEST_F(SafeWrite, KeepsTheModeOfTheReplacedFile) {
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(safeWriteFile(target, kNew));
    struct stat info {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(readBytes(target), kNew);
}

TEST_F(SafeWrite, NewFileGetsTheUsualMode) {
    const std::string fresh = folder.path() + "/fresh.sav";
    const mode_t mask = umask(022);
    const bool written = safeWriteFile(fresh, kNew);
    umask(mask);
    ASSERT_TRUE(written);
    struct stat info {};
    ASSERT_EQ(stat(fresh.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(SafeWrite, TargetThatIsAFolderIsRefused) {
    const std::string sub = folder.path() + "/sub";
    std::filesystem::create_directory(sub);
    writeBytes(sub + "/inside", kOld);
    EXPECT_FALSE(safeWriteFile(sub, kNew));
    EXPECT_TRUE(std::filesystem::is_directory(sub));
    EXPECT_EQ(readBytes(sub + "/inside"), kOld);
    EXPECT_EQ(folderEntries(folder.path()).size(), 4u);
}

// A save behind a link is replaced where it lives; the link stays a link. A link
// that leads nowhere is refused and nothing is made at either end.
TEST_F(SafeWrite, WritesThroughASymbolicLink) {
    const std::string link = folder.path() + "/linked.sav";
    std::filesystem::create_symlink(target, link);
    ASSERT_TRUE(safeWriteFile(link, kNew));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(readBytes(target), kNew);
    EXPECT_EQ(folderEntries(folder.path()).size(), 4u);

    const std::string dangling = folder.path() + "/dangling.sav";
    std::filesystem::create_symlink(folder.path() + "/gone/none.sav", dangling);
    EXPECT_FALSE(safeWriteFile(dangling, kOld));
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_EQ(readBytes(target), kNew);
    EXPECT_EQ(folderEntries(folder.path()).size(), 5u);
}

TEST_F(SafeWrite, FolderThatCannotHoldFilesFails) {
    EXPECT_FALSE(safeWriteFile("/dev/null/game.sav", kNew));
    EXPECT_FALSE(safeWriteFile(folder.path() + "/missing/game.sav", kNew));
    expectOnlyTargetUnchanged();
}

// The same guarantees through the save itself.
class SaveWrite : public ::testing::Test {
  protected:
    SaveFixture f;
    std::string target = f.root.path() + "/game.sav";
    Image image = SaveBuilder().probe(9).unit(1, kinds::kSword).trailing(Image(100, 3)).build();
};

TEST_F(SaveWrite, NothingLoadedWritesNothing) {
    EXPECT_EQ(f.save.WriteSaveFile(target), 0);
    EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(SaveWrite, NoPathAndNoLastReadWritesNothing) {
    ASSERT_EQ(f.parse(image), 1);
    EXPECT_EQ(f.save.WriteSaveFile(), 0);
}

TEST_F(SaveWrite, FailedWriteKeepsTheTarget) {
    writeBytes(target, kOld);
    ASSERT_EQ(f.parse(image), 1);
    f.save.setRawWriter(failingAfter(30000, ENOSPC));
    EXPECT_EQ(f.save.WriteSaveFile(target), 0);
    EXPECT_EQ(readBytes(target), kOld);
    EXPECT_EQ(folderEntries(f.root.path()).size(), 3u);

    f.save.setRawWriter(posixWriter());
    EXPECT_EQ(f.save.WriteSaveFile(target), 1);
    EXPECT_EQ(readBytes(target), image);
}

TEST_F(SaveWrite, ImageShorterThanTheMinimumIsNotWritten) {
    // A Halvet header without tail words is 66620 bytes; one item makes it a save.
    const Image small = SaveBuilder().tailWordCount(0).unit(1, kinds::kPotion).build();
    writeBytes(target, kOld);
    ASSERT_EQ(f.parse(small), 1);
    EXPECT_EQ(f.save.WriteSaveFile(target), 1);
    EXPECT_EQ(readBytes(target), small);
    f.setQuantity(kinds::kPotion, 0);
    ASSERT_EQ(f.applyCounts(), 1);
    ASSERT_EQ(f.save.JoinedSize(), 66620u);
    EXPECT_EQ(f.save.WriteSaveFile(target), 0);
    EXPECT_EQ(readBytes(target), small);
}

}  // namespace
