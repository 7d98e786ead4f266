// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "files/backup.h"
#include "save/save_fixture.h"
#include "support/file_helpers.h"

namespace {

using Image = std::vector<unsigned char>;

// Writers that do what write(2) says and then spoil the file, as a faulty disk,
// driver or another program would; each reports its writes as whole. The first
// call writes the backup of the original, which they leave as it is.
struct SpoilCase {
    const char* name;
    std::function<ssize_t(int fd, const void* data, std::size_t size)> spoil;
};

void PrintTo(const SpoilCase& c, std::ostream* os) { *os << c.name; }

RawWriter afterTheBackup(const SpoilCase& c) {
    auto calls = std::make_shared<int>(0);
    return [calls, spoil = c.spoil](int fd, const void* data, std::size_t size) -> ssize_t {
        if ((*calls)++ == 0) return ::write(fd, data, size);
        return spoil(fd, data, size);
    };
}

ssize_t flipsFirstByte(int fd, const void* data, std::size_t size) {
    const ssize_t done = ::write(fd, data, size);
    const unsigned char spoiled = 0xa5;
    if (done > 0 && ::pwrite(fd, &spoiled, 1, 0) != 1) return -1;
    return done;
}

ssize_t dropsLastByte(int fd, const void* data, std::size_t size) {
    const ssize_t done = ::write(fd, data, size > 1 ? size - 1 : size);
    return done < 0 ? done : static_cast<ssize_t>(size);
}

ssize_t addsAByte(int fd, const void* data, std::size_t size) {
    const ssize_t done = ::write(fd, data, size);
    const unsigned char extra = 0x5a;
    if (done > 0 && ::write(fd, &extra, 1) != 1) return -1;
    return done;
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
    f.save.setRawWriter(afterTheBackup(GetParam()));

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
                         testing::Values(SpoilCase{"FlipsFirstByte", flipsFirstByte},
                                         SpoilCase{"DropsLastByte", dropsLastByte},
                                         SpoilCase{"AddsAByte", addsAByte}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
