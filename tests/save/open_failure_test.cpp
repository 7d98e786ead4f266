// SPDX-License-Identifier: GPL-3.0-or-later
// Opens that meet a file changing under them or a file that is no save file at
// all: each is refused (or takes exactly the bytes that were there), never reads
// outside what it got, and a refused open leaves the loaded save as it was.

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "save/save_fixture.h"
#include "support/file_helpers.h"

namespace {

using Image = std::vector<unsigned char>;

struct Opened {
    SaveFixture f;
    Image loaded = SaveBuilder().probe(9).unit(1, kinds::kSword).build();
    Image other = SaveBuilder().probe(12).unit(3, kinds::kCoat).trailing(Image(300, 7)).build();
    std::string path = f.root.path() + "/game.sav";
    Opened() {
        EXPECT_EQ(f.parse(loaded), 1);
        writeBytes(path, other);
    }
    void expectLoadedKept() {
        EXPECT_EQ(f.save.JoinSave(), loaded);
        EXPECT_TRUE(f.save.lastPath().empty());
    }
};

TEST(OpenFailure, FileTruncatedBelowASaveIsRefused) {
    for (const std::size_t keep : {std::size_t{0}, std::size_t{1}, std::size_t{40000}}) {
        Opened o;
        o.f.save.setRawReader(shrinksTo(keep));
        EXPECT_EQ(o.f.save.ReadSaveFile(o.path), 0) << keep;
        o.expectLoadedKept();
    }
}

TEST(OpenFailure, FileTruncatedInsideItsTablesIsRefused) {
    Opened o;
    // Past the header but short of the item record the directory promises.
    o.f.save.setRawReader(shrinksTo(o.other.size() - 300 - 100));
    EXPECT_EQ(o.f.save.ReadSaveFile(o.path), -1);
    o.expectLoadedKept();
}

TEST(OpenFailure, FileTruncatedInsideTheTrailingBlockTakesWhatWasRead) {
    Opened o;
    o.f.save.setRawReader(shrinksTo(o.other.size() - 100));
    ASSERT_EQ(o.f.save.ReadSaveFile(o.path), 1);
    EXPECT_EQ(o.f.save.JoinSave(), Image(o.other.begin(), o.other.end() - 100));
}

TEST(OpenFailure, ReadErrorHalfWayIsRefused) {
    Opened o;
    auto calls = std::make_shared<int>(0);
    o.f.save.setRawReader([calls](int fd, void* data, std::size_t size) -> ssize_t {
        if ((*calls)++ == 0) return read(fd, data, std::min<std::size_t>(size, 4096));
        errno = EIO;  // the medium went away, or the file on a network share
        return -1;
    });
    EXPECT_EQ(o.f.save.ReadSaveFile(o.path), 0);
    o.expectLoadedKept();
}

TEST(OpenFailure, InterruptedReadsAreResumed) {
    Opened o;
    auto calls = std::make_shared<int>(0);
    o.f.save.setRawReader([calls](int fd, void* data, std::size_t size) -> ssize_t {
        if ((*calls)++ % 2 == 0) {
            errno = EINTR;
            return -1;
        }
        return read(fd, data, std::min<std::size_t>(size, 1000));
    });
    ASSERT_EQ(o.f.save.ReadSaveFile(o.path), 1);
    EXPECT_EQ(o.f.save.JoinSave(), o.other);
}

TEST(OpenFailure, FileRemovedAfterOpeningIsStillReadWhole) {
    Opened o;
    // Removed once the first bytes are in: the open descriptor keeps the data.
    const std::string path = o.path;
    auto removed = std::make_shared<bool>(false);
    o.f.save.setRawReader([removed, path](int fd, void* data, std::size_t size) -> ssize_t {
        if (!*removed) *removed = unlink(path.c_str()) == 0;
        return read(fd, data, std::min<std::size_t>(size, 8192));
    });
    ASSERT_EQ(o.f.save.ReadSaveFile(o.path), 1);
    EXPECT_TRUE(*removed);
    EXPECT_EQ(o.f.save.JoinSave(), o.other);
}

TEST(OpenFailure, MissingFileAndFolderAreRefused) {
    Opened o;
    EXPECT_EQ(o.f.save.ReadSaveFile(o.f.root.path() + "/gone.sav"), 0);
    EXPECT_EQ(o.f.save.ReadSaveFile(o.f.root.path()), 0);
    EXPECT_EQ(o.f.save.ReadSaveFile("/dev/null/game.sav"), 0);
    o.expectLoadedKept();
}

TEST(OpenFailure, FilesWithoutARealSizeAreRefused) {
    Opened o;
    EXPECT_EQ(o.f.save.ReadSaveFile("/proc/self/status"), 0);  // size 0 though it has bytes
    EXPECT_EQ(o.f.save.ReadSaveFile("/dev/zero"), 0);
    o.expectLoadedKept();
}

TEST(OpenFailure, FifoWithoutAWriterIsRefusedWithoutWaiting) {
    Opened o;
    const std::string fifo = o.f.root.path() + "/pipe.sav";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto opened = std::async(std::launch::async, [&] { return o.f.save.ReadSaveFile(fifo); });
    if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Let the blocked open return before failing.
        const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        opened.wait();
        if (fd >= 0) close(fd);
        FAIL() << "opening a FIFO waited for a writer";
    }
    EXPECT_EQ(opened.get(), 0);
    o.expectLoadedKept();
}

}  // namespace
