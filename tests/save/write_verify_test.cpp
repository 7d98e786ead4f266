// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "files/backup.h"
#include "save/save_fixture.h"
#include "support/file_helpers.h"

namespace {

using Image = std::vector<unsigned char>;

// Writers that do what write(2) says and then spoil the file, as a faulty disk,
// driver or another program would; each reports its writes as whole.
struct SpoilCase {
    const char* name;
    RawWriter writer;
};

void PrintTo(const SpoilCase& c, std::ostream* os) { *os << c.name; }

RawWriter flipsFirstByte() {
    return [](int fd, const void* data, std::size_t size) -> ssize_t {
        const ssize_t done = ::write(fd, data, size);
        unsigned char first = 0;
        if (done > 0 && ::pread(fd, &first, 1, 0) == 1) {
            first ^= 0xff;
            if (::pwrite(fd, &first, 1, 0) != 1) return -1;
        }
        return done;
    };
}

RawWriter dropsLastByte() {
    return [](int fd, const void* data, std::size_t size) -> ssize_t {
        const ssize_t done = ::write(fd, data, size > 1 ? size - 1 : size);
        return done < 0 ? done : static_cast<ssize_t>(size);
    };
}

RawWriter addsAByte() {
    return [](int fd, const void* data, std::size_t size) -> ssize_t {
        const ssize_t done = ::write(fd, data, size);
        const unsigned char extra = 0x5a;
        if (done > 0 && ::write(fd, &extra, 1) != 1) return -1;
        return done;
    };
}

class WriteVerify : public testing::TestWithParam<SpoilCase> {
  protected:
    SaveFixture f;
    std::string target = f.root.path() + "/game.sav";
    Image original = SaveBuilder().probe(9).unit(1, kinds::kSword).trailing(Image(100, 3)).build();
};

// A spoiled write is told as such and not as saved; the backup of the original
// stays, and the next good write leaves it as it was.
TEST_P(WriteVerify, SpoiledFileIsToldAndTheBackupStays) {
    writeBytes(target, original);
    ASSERT_EQ(f.save.ReadSaveFile(target), 1);
    ASSERT_EQ(f.save.setHeaderInt(layout::kMoney, 777), 1);
    const Image meant = f.save.JoinSave();
    f.save.setWriteOptions({.backup = true});
    f.save.setRawWriter(GetParam().writer);

    EXPECT_EQ(f.save.WriteSaveFile(target), 0);
    EXPECT_FALSE(f.save.lastWrite().written);
    EXPECT_EQ(f.save.lastWrite().failure, WriteOutcome::Failure::Verify);
    EXPECT_EQ(f.save.lastWrite().error, 0);
    EXPECT_NE(readBytes(target), meant);
    const std::string backup = backup::pathFor(target);
    EXPECT_EQ(readBytes(backup), original);

    f.save.setRawWriter({});
    EXPECT_EQ(f.save.WriteSaveFile(target), 1);
    EXPECT_EQ(readBytes(target), meant);
    EXPECT_EQ(readBytes(backup), original);
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteVerify,
                         testing::Values(SpoilCase{"FlipsFirstByte", flipsFirstByte()},
                                         SpoilCase{"DropsLastByte", dropsLastByte()},
                                         SpoilCase{"AddsAByte", addsAByte()}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
