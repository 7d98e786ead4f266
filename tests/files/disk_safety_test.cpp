// SPDX-License-Identifier: GPL-3.0-or-later
// The save layer against the file system as it really is: FIFOs and devices,
// folders and files an ordinary user may not read or write, files owned by
// others, links in shared folders, names at the length limit, killed writes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "files/backup.h"
#include "files/file_lock.h"
#include "files/open_file.h"
#include "files/safe_write.h"
#include "files/temporary_name.h"
#include "files/write_access.h"
#include "support/as_user.h"
#include "support/file_helpers.h"
#include "support/temp_data_root.h"

namespace {

using Image = std::vector<unsigned char>;
using Failure = WriteOutcome::Failure;

const Image kOld(5000, 0x11);
const Image kNew(70000, 0x22);

class DiskSafety : public ::testing::Test {
  protected:
    TempDataRoot root;
    std::string folder = root.path() + "/saves";
    std::string target = folder + "/game.sav";
    void SetUp() override {
        std::filesystem::create_directory(folder);
        writeBytes(target, kOld);
    }
    std::vector<std::string> entries() const {
        auto names = folderEntries(folder);
        std::sort(names.begin(), names.end());
        return names;
    }
    struct stat statOf(const std::string& path) const {
        struct stat info {};
        EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
        return info;
    }
};

// --- Reading ---------------------------------------------------------------------

TEST_F(DiskSafety, ReadRefusesFifosAndDevicesAtOnce) {
    const std::string fifo = folder + "/pipe.sav";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string zeroLink = folder + "/zero.sav";
    std::filesystem::create_symlink("/dev/zero", zeroLink);
    // A blocking open of the FIFO would never return: no writer ever comes.
    EXPECT_EQ(readSaveBytes(fifo, 1 << 20).status, SaveRead::Status::NotRegular);
    EXPECT_EQ(readSaveBytes(zeroLink, 1 << 20).status, SaveRead::Status::NotRegular);
    EXPECT_EQ(readSaveBytes(folder, 1 << 20).status, SaveRead::Status::Folder);
    const SaveRead missing = readSaveBytes(folder + "/none.sav", 1 << 20);
    EXPECT_EQ(missing.status, SaveRead::Status::CannotOpen);
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_EQ(readSaveBytes(target, kOld.size() - 1).status, SaveRead::Status::TooLarge);
    const SaveRead whole = readSaveBytes(target, kOld.size());
    ASSERT_EQ(whole.status, SaveRead::Status::Ok);
    EXPECT_EQ(whole.bytes, kOld);
    EXPECT_EQ(whole.stamp, stampOf(target));
}

// --- Writing: what the rename settles ---------------------------------------------

// In a folder the user may write and enter but not list, the folder itself cannot
// be opened to sync it; the rename has replaced the file all the same.
TEST_F(DiskSafety, FolderThatCannotBeSyncedStillCountsAsSaved) {
    const std::string locked = root.path() + "/locked";
    std::filesystem::create_directory(locked);
    const std::string save = locked + "/game.sav";
    writeBytes(save, kOld);
    ASSERT_EQ(chmod(root.path().c_str(), 0755), 0);
    ASSERT_EQ(chown(locked.c_str(), as_user::kUser, as_user::kUser), 0);
    ASSERT_EQ(chown(save.c_str(), as_user::kUser, as_user::kUser), 0);
    ASSERT_EQ(chmod(locked.c_str(), 0300), 0);
    RUN_AS_USER_OR_SKIP(result, as_user::kUser, [&] {
        const WriteOutcome outcome = safeWrite(save, kNew);
        if (!outcome.written) return 1;
        if (outcome.folderSynced) return 2;  // the folder cannot be opened: not synced
        return readBytes(save) == kNew ? 0 : 3;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readBytes(save), kNew);
}

TEST_F(DiskSafety, OwnerGroupAndModeOfTheReplacedFileAreKept) {
    ASSERT_EQ(chown(target.c_str(), 1234, 1235), 0);
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    ASSERT_TRUE(safeWrite(target, kNew).written);
    const struct stat after = statOf(target);
    EXPECT_EQ(after.st_uid, 1234u);
    EXPECT_EQ(after.st_gid, 1235u);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(readBytes(target), kNew);
}

// An access ACL as the kernel stores it: version 2, then (tag, permissions, id)
// entries in tag order.
Image accessAcl(uid_t reader) {
    struct Entry {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    const Entry entries[] = {{0x01, 6, 0xffffffff},
                             {0x02, 4, reader},
                             {0x04, 4, 0xffffffff},
                             {0x10, 4, 0xffffffff},
                             {0x20, 0, 0xffffffff}};
    Image bytes(4 + sizeof entries);
    const std::uint32_t version = 2;
    std::memcpy(bytes.data(), &version, 4);
    std::memcpy(bytes.data() + 4, entries, sizeof entries);
    return bytes;
}

TEST_F(DiskSafety, ExtendedAttributesAndAclsAreCarriedOver) {
    const char value[] = "kept";
    if (setxattr(target.c_str(), "user.crvn", value, sizeof value, 0) != 0)
        GTEST_SKIP() << "no user extended attributes here: " << std::strerror(errno);
    const Image acl = accessAcl(4321);
    if (setxattr(target.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "no POSIX ACLs here: " << std::strerror(errno);
    ASSERT_TRUE(safeWrite(target, kNew).written);
    char got[16] = {};
    ASSERT_EQ(getxattr(target.c_str(), "user.crvn", got, sizeof got),
              static_cast<ssize_t>(sizeof value));
    EXPECT_STREQ(got, value);
    Image gotAcl(acl.size() + 16);
    const ssize_t size =
        getxattr(target.c_str(), "system.posix_acl_access", gotAcl.data(), gotAcl.size());
    ASSERT_GT(size, 0);
    gotAcl.resize(static_cast<std::size_t>(size));
    EXPECT_EQ(gotAcl, acl);
}

// A new file gets what the folder gives new files: here a default ACL, which
// the kernel applies in place of the umask. Computing the mode from the umask
// would get it wrong.
TEST_F(DiskSafety, NewFileTakesTheFolderDefaultAclNotTheUmask) {
    Image acl = accessAcl(4321);
    if (setxattr(folder.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "no default ACLs here: " << std::strerror(errno);
    const std::string fresh = folder + "/fresh.sav";
    const mode_t mask = umask(077);
    const bool written = safeWrite(fresh, kNew).written;
    const mode_t during = umask(mask);
    ASSERT_TRUE(written);
    EXPECT_EQ(during, 077u) << "the process umask was changed";
    EXPECT_EQ(statOf(fresh).st_mode & 0777, 0640u);  // owner rw, mask r, other none
}

TEST_F(DiskSafety, LongestNamesFitTheirTemporary) {
    const std::string longName = folder + "/" + std::string(245, 'n');
    writeBytes(longName, kOld);
    const WriteOutcome outcome =
        safeWrite(longName, kNew, posixWriter(), {.backup = true, .backupMaxBytes = 1U << 20});
    ASSERT_TRUE(outcome.written) << std::strerror(outcome.error);
    EXPECT_EQ(readBytes(longName), kNew);
    EXPECT_EQ(readBytes(longName + ".bak"), kOld);

    const std::string longest = folder + "/" + std::string(255, 'm');
    writeBytes(longest, kOld);
    EXPECT_TRUE(safeWrite(longest, kNew).written);
    EXPECT_EQ(readBytes(longest), kNew);
}

// --- Backup ------------------------------------------------------------------------

TEST_F(DiskSafety, FirstOverwriteKeepsTheOriginalAndLaterOnesNeverReplaceIt) {
    ASSERT_EQ(chown(target.c_str(), 1234, 1235), 0);
    ASSERT_EQ(chmod(target.c_str(), 0604), 0);
    const WriteOptions keep{.backup = true, .backupMaxBytes = 1U << 20};
    const WriteOutcome first = safeWrite(target, kNew, posixWriter(), keep);
    ASSERT_TRUE(first.written);
    EXPECT_TRUE(first.backupMade);
    const std::string bak = backup::pathFor(target);
    EXPECT_EQ(readBytes(bak), kOld);
    EXPECT_EQ(statOf(bak).st_uid, 1234u);
    EXPECT_EQ(statOf(bak).st_mode & 07777, 0604u);

    const WriteOutcome second = safeWrite(target, Image(66000, 0x33), posixWriter(), keep);
    ASSERT_TRUE(second.written);
    EXPECT_FALSE(second.backupMade);
    EXPECT_EQ(readBytes(bak), kOld);
    EXPECT_EQ(entries(), (std::vector<std::string>{"game.sav", "game.sav.bak"}));

    // A new file has nothing to keep; without the option nothing is kept.
    EXPECT_FALSE(safeWrite(folder + "/new.sav", kNew, posixWriter(), keep).backupMade);
    EXPECT_FALSE(std::filesystem::exists(folder + "/new.sav.bak"));
    writeBytes(folder + "/plain.sav", kOld);
    EXPECT_TRUE(safeWrite(folder + "/plain.sav", kNew).written);
    EXPECT_FALSE(std::filesystem::exists(folder + "/plain.sav.bak"));
}

TEST_F(DiskSafety, BackupThatCannotBeMadeStopsTheSave) {
    // 252 bytes fit a name; with ".bak" they do not.
    const std::string name = folder + "/" + std::string(252, 'b');
    writeBytes(name, kOld);
    const WriteOutcome outcome =
        safeWrite(name, kNew, posixWriter(), {.backup = true, .backupMaxBytes = 1U << 20});
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.failure, Failure::Backup);
    EXPECT_EQ(outcome.error, ENAMETOOLONG);
    EXPECT_TRUE(outcome.existed);
    EXPECT_EQ(readBytes(name), kOld);
    EXPECT_EQ(entries(), (std::vector<std::string>{std::string(252, 'b'), "game.sav"}));
}

// The backup is written, then the save itself fails: the folder is as it was.
TEST_F(DiskSafety, FailedSaveTakesItsFreshBackupAway) {
    // The backup carries the old bytes, the save the new ones.
    const RawWriter secondFails = [](int fd, const void* data, std::size_t size) -> ssize_t {
        if (size > 0 && static_cast<const unsigned char*>(data)[0] == kNew[0]) {
            errno = ENOSPC;
            return -1;
        }
        return write(fd, data, size);
    };
    const WriteOutcome outcome =
        safeWrite(target, kNew, secondFails, {.backup = true, .backupMaxBytes = 1U << 20});
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.error, ENOSPC);
    EXPECT_FALSE(outcome.backupMade);
    EXPECT_EQ(readBytes(target), kOld);
    EXPECT_EQ(entries(), std::vector<std::string>{"game.sav"});
}

// --- Who may write ------------------------------------------------------------------

TEST_F(DiskSafety, WriteAccessAsksTheFileItselfForAnOrdinaryUser) {
    const std::string shared = root.path() + "/shared";
    std::filesystem::create_directory(shared);
    ASSERT_EQ(chmod(root.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    struct Case {
        const char* name;
        uid_t owner;
        mode_t mode;
        WriteAccess expected;
        int error;  // what writeAccessError says why
    };
    const Case cases[] = {
        {"own.sav", as_user::kUser, 0644, WriteAccess::Writable, 0},
        {"own-read-only.sav", as_user::kUser, 0444, WriteAccess::ReadOnly, EACCES},
        {"others.sav", as_user::kOther, 0644, WriteAccess::ReadOnly, EACCES},
        {"others-open.sav", as_user::kOther, 0666, WriteAccess::Writable, 0},
    };
    for (const Case& c : cases) {
        const std::string path = shared + "/" + c.name;
        writeBytes(path, kOld);
        ASSERT_EQ(chown(path.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(chmod(path.c_str(), c.mode), 0);
    }
    RUN_AS_USER_OR_SKIP(result, as_user::kUser, [&] {
        int wrong = 0;
        for (const Case& c : cases) {
            wrong += writeAccess(shared + "/" + c.name) != c.expected;
            wrong += writeAccessError(shared + "/" + c.name) != c.error;
        }
        wrong += writeAccess(shared + "/none.sav") != WriteAccess::Missing;
        wrong += writeAccessError(shared + "/none.sav") != 0;
        return wrong;
    });
    EXPECT_EQ(result, 0);
}

// --- Links in shared folders ---------------------------------------------------------

struct LinkCase {
    const char* name;
    mode_t folderMode;
    uid_t folderOwner;
    uid_t linkOwner;
    bool followed;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class SharedFolderLink : public DiskSafety, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(SharedFolderLink, FollowsOnlyWhereTheKernelWould) {
    const LinkCase c = GetParam();
    const std::string shared = root.path() + "/shared";
    std::filesystem::create_directory(shared);
    ASSERT_EQ(chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(chmod(shared.c_str(), c.folderMode), 0);
    const std::string link = shared + "/planted.sav";
    std::filesystem::create_symlink(target, link);
    ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);

    const WriteOutcome outcome = safeWrite(link, kNew);
    EXPECT_EQ(outcome.written, c.followed);
    EXPECT_EQ(readBytes(target), c.followed ? kNew : kOld);
    EXPECT_EQ(outcome.failure, c.followed ? Failure::None : Failure::SharedLink);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(entries(), std::vector<std::string>{"game.sav"});
}

// The same rule for a link to a folder met half way along the name, for reads
// and writes alike: the kernel's own check may be off, ours is not.
TEST_P(SharedFolderLink, FolderLinkOnTheWayFollowsOnlyWhereTheKernelWould) {
    const LinkCase c = GetParam();
    const std::string shared = root.path() + "/shared";
    std::filesystem::create_directory(shared);
    ASSERT_EQ(chown(shared.c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(chmod(shared.c_str(), c.folderMode), 0);
    const std::string link = shared + "/dir";
    std::filesystem::create_symlink(folder, link);
    ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
    const std::string through = link + "/game.sav";

    const SaveRead read = readSaveBytes(through, 1 << 20);
    EXPECT_EQ(read.status, c.followed ? SaveRead::Status::Ok : SaveRead::Status::SharedLink);
    const WriteOutcome outcome = safeWrite(through, kNew);
    EXPECT_EQ(outcome.written, c.followed);
    EXPECT_EQ(outcome.failure, c.followed ? Failure::None : Failure::SharedLink);
    EXPECT_EQ(readBytes(target), c.followed ? kNew : kOld);
    EXPECT_EQ(entries(), std::vector<std::string>{"game.sav"});
    FileLock lock;
    EXPECT_EQ(lock.acquire(through) == 0, c.followed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SharedFolderLink,
    ::testing::Values(LinkCase{"OthersLinkInStickySharedFolder", 01777, 0, as_user::kOther, false},
                      LinkCase{"OwnLinkInStickySharedFolder", 01777, as_user::kOther, 0, true},
                      LinkCase{"FolderOwnersLink", 01777, as_user::kOther, as_user::kOther, true},
                      LinkCase{"OthersLinkInSharedFolderWithoutSticky", 0777, 0, as_user::kOther,
                               true},
                      LinkCase{"OthersLinkInStickyPrivateFolder", 01755, 0, as_user::kOther, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Temporaries ---------------------------------------------------------------------

TEST_F(DiskSafety, TemporaryNamesAreShortAndRecognised) {
    const std::string name = std::filesystem::path(temporary_name::in(folder)).filename();
    EXPECT_TRUE(temporary_name::matches(name));
    EXPECT_LE(name.size(), 20u);
    EXPECT_NE(temporary_name::in(folder), temporary_name::in(folder));
    for (const char* other : {"game.sav", ".crvn-abc.tmp", ".crvn-abcdefghij.tmpx",
                              ".crvn-abcdefgh!j.tmp", "game.sav.tmp-ABCDEF"})
        EXPECT_FALSE(temporary_name::matches(other)) << other;
}

// Stale: ours and held by no write. A temporary another write holds, one of
// another user and a name of another shape stay.
TEST_F(DiskSafety, OnlyOwnStaleTemporariesAreRemoved) {
    const auto make = [&](const std::string& name) {
        writeBytes(folder + "/" + name, kOld);
        return folder + "/" + name;
    };
    make(".crvn-stale00000.tmp");
    const std::string held = make(".crvn-held000000.tmp");
    const std::string others = make(".crvn-others0000.tmp");
    ASSERT_EQ(chown(others.c_str(), as_user::kOther, as_user::kOther), 0);
    make("game.sav.tmp-ABCDEF");
    const int holder = open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    EXPECT_EQ(temporary_name::removeStale(folder), 1);
    close(holder);
    EXPECT_EQ(entries(), (std::vector<std::string>{".crvn-held000000.tmp", ".crvn-others0000.tmp",
                                                   "game.sav", "game.sav.tmp-ABCDEF"}));
}

// --- The lock ------------------------------------------------------------------------

// The second locker waits for the first; once the file is replaced the waiter's
// lock moves to the new file, which the next reader locks too.
TEST_F(DiskSafety, LockFollowsTheFileThePathNamesAfterARename) {
    FileLock first;
    ASSERT_EQ(first.acquire(target), 0);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        first.release();  // the copy fork gave us; the parent still holds its own
        FileLock second;
        (void)!write(ready[1], "w", 1);
        if (second.acquire(target) != 0) _exit(1);
        // Holding the lock: the file seen is the one written while we waited.
        _exit(readBytes(target) == kNew ? 0 : 2);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    ASSERT_TRUE(safeWrite(target, kNew).written);
    first.release();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(FileLock().acquire(folder + "/none.sav"), ENOENT);
}

}  // namespace
