// SPDX-License-Identifier: GPL-3.0-or-later
// What the safe write checks against the disk and says: a target changed by
// another program while we wrote, other hard links, a NAME.bak name taken by
// something that holds no copy, a lock held by another process.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>

#include "files/file_lock.h"
#include "files/open_file.h"
#include "files/safe_write.h"
#include "files/temporary_name.h"
#include "support/file_helpers.h"
#include "support/lock_holder.h"
#include "support/temp_data_root.h"

namespace {

using Image = std::vector<unsigned char>;
using Failure = WriteOutcome::Failure;
using Skipped = WriteOutcome::BackupSkipped;

const Image kOld(5000, 0x11);
const Image kTheirs(5000, 0x33);  // the same size as ours: only the stamp tells
const Image kNew(70000, 0x22);

class WriteChecks : public ::testing::Test {
  protected:
    TempDataRoot root;
    std::string target = root.path() + "/game.sav";
    void SetUp() override { writeBytes(target, kOld); }
    bool temporariesLeft() const {
        const auto names = folderEntries(root.path());
        return std::any_of(names.begin(), names.end(),
                           [](const std::string& name) { return temporary_name::matches(name); });
    }
};

// What another program does to the save while our write is half done.
struct ChangeCase {
    const char* name;
    std::function<void(const std::string&)> change;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

void replaceWithTheirs(const std::string& path) {
    const std::string theirs = path + ".theirs";
    writeBytes(theirs, kTheirs);
    rename(theirs.c_str(), path.c_str());
}

// In place, same size, and the modification time put back as it was. File times
// tick in steps of the kernel's clock: first wait for a step, as any later change
// would come after one.
void rewriteKeepingTheTime(const std::string& path) {
    struct stat before {};
    stat(path.c_str(), &before);
    const std::string probe = path + ".probe";
    for (struct stat now{};;) {
        writeBytes(probe, {1});
        stat(probe.c_str(), &now);
        if (now.st_ctim.tv_sec != before.st_ctim.tv_sec ||
            now.st_ctim.tv_nsec != before.st_ctim.tv_nsec)
            break;
    }
    unlink(probe.c_str());
    const int fd = open(path.c_str(), O_WRONLY);
    (void)!pwrite(fd, kTheirs.data(), kTheirs.size(), 0);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    futimens(fd, times);
    close(fd);
}

const ChangeCase kChanges[] = {
    {"Replaced", replaceWithTheirs},
    {"RewrittenInPlaceWithItsTimeKept", rewriteKeepingTheTime},
    {"Removed", [](const std::string& path) { unlink(path.c_str()); }},
};

class ChangedWhileWriting : public WriteChecks, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangedWhileWriting, IsNotWrittenOver) {
    const ChangeCase& c = GetParam();
    const SaveRead read = readSaveBytes(target, 1 << 20);
    ASSERT_EQ(read.status, SaveRead::Status::Ok);
    bool changed = false;
    const RawWriter meddling = [&](int fd, const void* data, std::size_t size) -> ssize_t {
        if (!changed) c.change(target);
        changed = true;
        return write(fd, data, size);
    };
    WriteOptions options;
    options.expected = read.stamp;
    const WriteOutcome outcome = safeWrite(target, kNew, meddling, options);
    EXPECT_TRUE(changed);
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.failure, Failure::Changed);
    EXPECT_FALSE(temporariesLeft());
    if (std::filesystem::exists(target)) {
        EXPECT_EQ(readBytes(target), kTheirs);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangedWhileWriting, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WriteChecks, UnchangedTargetIsWrittenAndItsNewStampIsWhatTheDiskSays) {
    const SaveRead read = readSaveBytes(target, 1 << 20);
    WriteOptions options;
    options.expected = read.stamp;
    const WriteOutcome outcome = safeWrite(target, kNew, {}, options);
    ASSERT_TRUE(outcome.written);
    EXPECT_EQ(readBytes(target), kNew);
    // Taken after the rename, which gives the file a new change time.
    const std::optional<FileStamp> now = stampOf(target);
    ASSERT_TRUE(now);
    EXPECT_TRUE(now->identical(outcome.stamp));
}

TEST_F(WriteChecks, OtherHardLinksAreCountedAndKeepTheOldBytes) {
    const std::string second = root.path() + "/second.sav";
    const std::string third = root.path() + "/third.sav";
    ASSERT_EQ(link(target.c_str(), second.c_str()), 0);
    ASSERT_EQ(link(target.c_str(), third.c_str()), 0);
    const WriteOutcome outcome = safeWrite(target, kNew);
    ASSERT_TRUE(outcome.written);
    EXPECT_EQ(outcome.otherNames, 2u);
    EXPECT_EQ(readBytes(target), kNew);
    EXPECT_EQ(readBytes(second), kOld);
    EXPECT_EQ(safeWrite(second, kNew).otherNames, 1u);  // only third is left with it
}

// NAME.bak taken by something that holds no copy: the write goes on and says so,
// and what took the name is left alone.
TEST_F(WriteChecks, BackupNameTakenByWhatHoldsNoCopyIsSaid) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        Skipped skipped;
    };
    const Case cases[] = {
        {"folder", [](const std::string& p) { mkdir(p.c_str(), 0755); }, Skipped::Folder},
        {"fifo", [](const std::string& p) { mkfifo(p.c_str(), 0644); }, Skipped::NotRegular},
        {"socket",
         [](const std::string& p) {
             const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, p.c_str(), sizeof address.sun_path - 1);
             (void)!bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
             close(fd);
         },
         Skipped::NotRegular},
        {"dangling link", [](const std::string& p) { (void)!symlink("nowhere", p.c_str()); },
         Skipped::DanglingLink},
        {"empty file", [](const std::string& p) { writeBytes(p, {}); }, Skipped::NotASave},
        {"short file", [](const std::string& p) { writeBytes(p, Image(10, 1)); },
         Skipped::NotASave},
        {"a save", [](const std::string& p) { writeBytes(p, kOld); }, Skipped::None},
    };
    for (const Case& c : cases) {
        const std::string save = root.path() + "/" + c.name + ".sav";
        const std::string bak = save + ".bak";
        writeBytes(save, kOld);
        c.make(bak);
        struct stat before {};
        ASSERT_EQ(lstat(bak.c_str(), &before), 0) << c.name;
        WriteOptions options;
        options.backup = true;
        options.backupMaxBytes = 1 << 20;
        options.backupMinBytes = kOld.size();
        const WriteOutcome outcome = safeWrite(save, kNew, {}, options);
        EXPECT_TRUE(outcome.written) << c.name;
        EXPECT_EQ(outcome.backupSkipped, c.skipped) << c.name;
        EXPECT_FALSE(outcome.backupMade) << c.name;
        struct stat after {};
        ASSERT_EQ(lstat(bak.c_str(), &after), 0) << c.name;
        EXPECT_EQ(after.st_ino, before.st_ino) << c.name;
        EXPECT_EQ(readBytes(save), kNew) << c.name;
    }
}

TEST_F(WriteChecks, LockHeldByAnotherProcessIsWaitedForWithoutBlocking) {
    LockHolder holder(target);
    FileLock lock;
    EXPECT_EQ(lock.tryAcquire(target), EWOULDBLOCK);
    EXPECT_FALSE(lock.held());

    int asked = 0;
    EXPECT_EQ(lock.acquire(target, [&] { return ++asked < 3; }), EWOULDBLOCK);
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(lock.held());

    // The holder goes while we wait: the next try takes it.
    asked = 0;
    EXPECT_EQ(lock.acquire(target,
                           [&] {
                               ++asked;
                               holder.release();
                               return true;
                           }),
              0);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(lock.held());
}

}  // namespace
