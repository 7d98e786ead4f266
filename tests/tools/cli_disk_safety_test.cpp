// SPDX-License-Identifier: GPL-3.0-or-later
// The tool on real files that are not what a save should be, or that someone
// else is editing at the same moment, or that the user may not write.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>

#include "files/safe_write.h"
#include "files/temporary_name.h"
#include "save/binary_access.h"
#include "save/save_file.h"
#include "support/as_user.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/interrupt_cleanup.h"
#include "tools/cli_fixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Image = std::vector<unsigned char>;

std::int32_t wordOf(const Image& image, std::size_t offset) {
    std::int32_t value = 0;
    binary::readInt32(image, offset, value);
    return value;
}

class CliDiskSafety : public CliFixture {
  protected:
    Image original = knownSave().build();

    // Lets an ordinary user into the fixture's folder and read its lists.
    void openToUsers() const { ASSERT_EQ(chmod(root().path().c_str(), 0755), 0); }

    // The run's exit code as the child's exit code, its error text on fd 2 of
    // a pipe the parent reads.
    int runAsUser(uid_t uid, const std::vector<std::string>& args, std::string& err) const {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return as_user::kCrashed;
        const int result = as_user::run(uid, [&] {
            close(pipeFds[0]);
            const CliRun got = run(args);
            (void)!write(pipeFds[1], got.err.data(), got.err.size());
            close(pipeFds[1]);
            return got.code;
        });
        close(pipeFds[1]);
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
            err.append(buffer, static_cast<std::size_t>(n));
        close(pipeFds[0]);
        return result;
    }
};

TEST_F(CliDiskSafety, FifoIsRefusedAtOnceByEveryCommand) {
    const std::string fifo = folder("pipe.sav");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"info", fifo}, {"set", fifo, "money=1"}, {"check", fifo}}) {
        const CliRun got = run(args);
        EXPECT_EQ(got.code, cli_exit::kFile) << args[0];
        EXPECT_EQ(got.err,
                  "crvn-cli: " + fifo + ": not a regular file (a FIFO, device or socket)\n");
    }
}

TEST_F(CliDiskSafety, FilesTheUserMayNotWriteAreRefusedAndKept) {
    openToUsers();
    const std::string own = saveFile("own.sav", original);
    ASSERT_EQ(chown(own.c_str(), as_user::kUser, as_user::kUser), 0);
    ASSERT_EQ(chmod(own.c_str(), 0444), 0);
    // Another user's save in a folder anyone may write: the rename alone would
    // replace it.
    const std::string open = folder("open");
    std::filesystem::create_directory(open);
    ASSERT_EQ(chmod(open.c_str(), 0777), 0);
    const std::string others = open + "/others.sav";
    writeBytes(others, original);
    ASSERT_EQ(chown(others.c_str(), as_user::kOther, as_user::kOther), 0);

    for (const std::string& path : {own, others}) {
        std::string err;
        const int result = runAsUser(as_user::kUser, {"set", path, "money=1"}, err);
        if (result == as_user::kCannotDrop) GTEST_SKIP() << "cannot take an ordinary uid";
        EXPECT_EQ(result, cli_exit::kFile) << path;
        EXPECT_EQ(err, "crvn-cli: " + path +
                           ": you may not write this file (Permission denied); the file is as "
                           "it was\n");
        EXPECT_EQ(readBytes(path), original);
    }
    EXPECT_EQ(folderEntries(open), std::vector<std::string>{"others.sav"});
}

// The folder may be written and entered but not read, so it cannot be synced:
// the save is replaced all the same, and the tool says so.
TEST_F(CliDiskSafety, SaveInAFolderThatCannotBeSyncedSucceeds) {
    openToUsers();
    const std::string locked = folder("locked");
    std::filesystem::create_directory(locked);
    const std::string save = locked + "/game.sav";
    writeBytes(save, original);
    ASSERT_EQ(chown(save.c_str(), as_user::kUser, as_user::kUser), 0);
    ASSERT_EQ(chown(locked.c_str(), as_user::kUser, as_user::kUser), 0);
    ASSERT_EQ(chmod(locked.c_str(), 0300), 0);
    std::string err;
    const int result = runAsUser(as_user::kUser, {"--no-backup", "set", save, "money=77"}, err);
    if (result == as_user::kCannotDrop) GTEST_SKIP() << "cannot take an ordinary uid (not root)";
    EXPECT_EQ(result, cli_exit::kOk) << err;
    EXPECT_THAT(err, HasSubstr("warning: saved, but the folder could not be synced"));
    EXPECT_THAT(err, Not(HasSubstr("as it was")));
    EXPECT_EQ(wordOf(readBytes(save), layout::kMoney), 77);
}

// Two tools edit one save at the same moment, many times over: with the lock
// every edit lands and every new item gets an id of its own.
TEST_F(CliDiskSafety, ConcurrentEditsOfOneSaveAreNeverLost) {
    const std::string path = saveFile("shared.sav", original);
    SaveFile save;
    ASSERT_EQ(save.ReadSaveFile(path), 1);
    const int itemsBefore = save.TableCount(layout::kItemTable);
    const auto race = [&](const std::vector<std::string>& first,
                          const std::vector<std::string>& second) {
        int gate[2];
        if (pipe(gate) != 0) return false;
        pid_t children[2];
        for (int i = 0; i < 2; ++i) {
            children[i] = fork();
            if (children[i] == 0) {
                close(gate[1]);
                char byte;
                (void)!read(gate[0], &byte, 1);  // both start when the gate closes
                _exit(run(i == 0 ? first : second).code);
            }
        }
        close(gate[0]);
        close(gate[1]);
        bool ok = true;
        for (const pid_t child : children) {
            int status = 0;
            ok = waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                 WEXITSTATUS(status) == cli_exit::kOk && ok;
        }
        return ok;
    };

    constexpr int kRounds = 30;
    for (int round = 1; round <= kRounds; ++round) {
        ASSERT_TRUE(race({"--no-backup", "set", path, "level=" + std::to_string(round)},
                         {"--no-backup", "set", path, "money=" + std::to_string(1000 + round)}));
        const Image now = readBytes(path);
        ASSERT_EQ(wordOf(now, layout::kPartyLevel), round) << "round " << round;
        ASSERT_EQ(wordOf(now, layout::kMoney), 1000 + round) << "round " << round;
    }
    for (int round = 0; round < kRounds / 3; ++round)
        ASSERT_TRUE(
            race({"--no-backup", "add-item", path, "41"}, {"--no-backup", "add-item", path, "40"}));
    ASSERT_EQ(save.ReadSaveFile(path), 1);
    const int items = save.TableCount(layout::kItemTable);
    EXPECT_EQ(items, itemsBefore + 2 * (kRounds / 3));
    std::set<std::int32_t> ids;
    for (int row = 0; row < items; ++row) ids.insert(save.itemAt(row).id);
    EXPECT_EQ(static_cast<int>(ids.size()), items);
}

TEST_F(CliDiskSafety, FirstOverwriteKeepsABackupUnlessToldNot) {
    const std::string path = saveFile("kept.sav", original);
    ASSERT_EQ(run({"set", path, "money=1"}).code, cli_exit::kOk);
    ASSERT_EQ(run({"set", path, "money=2"}).code, cli_exit::kOk);
    EXPECT_EQ(readBytes(path + ".bak"), original);
    EXPECT_EQ(wordOf(readBytes(path), layout::kMoney), 2);

    const std::string plain = saveFile("plain.sav", original);
    ASSERT_EQ(run({"--no-backup", "set", plain, "money=1"}).code, cli_exit::kOk);
    EXPECT_FALSE(std::filesystem::exists(plain + ".bak"));
    // Writing elsewhere keeps a backup of the file written over, not of the input.
    const std::string other = saveFile("other.sav", Image(original.size(), 0x44));
    ASSERT_EQ(run({"set", plain, "money=3", "-o", other}).code, cli_exit::kOk);
    EXPECT_EQ(readBytes(other + ".bak"), Image(original.size(), 0x44));
    EXPECT_FALSE(std::filesystem::exists(plain + ".bak"));

    const CliRun help = runPlain({"crvn-cli", "--help"});
    EXPECT_THAT(help.out, HasSubstr("--no-backup"));
    EXPECT_THAT(help.out, HasSubstr("FILE.bak"));
    EXPECT_THAT(help.out, HasSubstr("Exit codes: 0 done"));
}

TEST_F(CliDiskSafety, MessagesSayWhatHappened) {
    // Past the size limit: sparse, so it costs no disk.
    const std::string huge = folder("huge.sav");
    writeBytes(huge, original);
    std::filesystem::resize_file(huge, layout::kMaxSaveSize + 1);
    EXPECT_EQ(run({"info", huge}).err, "crvn-cli: " + huge + ": too large (limit " +
                                           std::to_string(layout::kMaxSaveSize) + " bytes)\n");

    // Nothing was there: no "as it was".
    const std::string path = saveFile("in.sav", original);
    const std::string nowhere = folder("missing/out.sav");
    EXPECT_EQ(run({"set", path, "money=1", "-o", nowhere}).err,
              "crvn-cli: " + nowhere + ": cannot write the save (No such file or directory)\n");

    // A name that would forge a second line, or move the cursor, is shown escaped.
    const std::string odd = folder("a\nb\x1b[2Jc.sav");
    const CliRun got = run({"info", odd});
    EXPECT_EQ(got.err, "crvn-cli: " + folder("a\\nb\\x1b[2Jc.sav") +
                           ": cannot read the file (No such file or directory)\n");
}

TEST_F(CliDiskSafety, FailedWriteOverAnExistingFileSaysItIsAsItWas) {
    openToUsers();
    const std::string path = saveFile("in.sav", original);
    const std::string closed = folder("closed");
    std::filesystem::create_directory(closed);
    const std::string target = closed + "/out.sav";
    writeBytes(target, Image(10, 1));
    ASSERT_EQ(chmod(target.c_str(), 0666), 0);
    ASSERT_EQ(chmod(closed.c_str(), 0555), 0);  // no room for a temporary
    std::string err;
    const int result =
        runAsUser(as_user::kUser, {"--no-backup", "set", path, "money=1", "-o", target}, err);
    if (result == as_user::kCannotDrop) GTEST_SKIP() << "cannot take an ordinary uid (not root)";
    EXPECT_EQ(result, cli_exit::kFile);
    EXPECT_EQ(err, "crvn-cli: " + target +
                       ": cannot write the save (Permission denied); the file is as it was\n");
    EXPECT_EQ(readBytes(target), Image(10, 1));
}

TEST_F(CliDiskSafety, ListCutAtItsRowLimitIsReported) {
    std::string items = "40 Sword x 0 x 0 x 4\n";
    for (int id = 100; id < 1100; ++id) items += std::to_string(id) + " Thing x 0 x 0 x 4\n";
    const std::string list = root().writeList(0, 0, "ItemDataList.dat", items);
    const CliRun got = run({"info", saveFile("in.sav", original)});
    EXPECT_EQ(got.code, cli_exit::kOk);
    EXPECT_EQ(got.err,
              "crvn-cli: " + list + ": warning: data list cut at its row limit of 1000 rows\n");
    // A header value written through shows no name: the lists are not read.
    const CliRun set = run({"--no-backup", "set", saveFile("in.sav", original), "money=7"});
    EXPECT_EQ(set.code, cli_exit::kOk);
    EXPECT_EQ(set.err, "");
}

// A write stopped by TERM halfway leaves the file as it was and no temporary.
TEST_F(CliDiskSafety, TerminatedWriteLeavesNoTemporary) {
    const std::string path = saveFile("in.sav", original);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        installInterruptCleanup();
        const RawWriter stopped = [](int fd, const void* data, std::size_t size) -> ssize_t {
            const ssize_t done = write(fd, data, std::min<std::size_t>(size, 1000));
            raise(SIGTERM);
            return done;
        };
        safeWrite(path, Image(70000, 9), stopped);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(readBytes(path), original);
    for (const std::string& name : folderEntries(root().path()))
        EXPECT_FALSE(temporary_name::matches(name)) << name;
}

}  // namespace

namespace {

// The working folder for a scope, as a user's shell would have it.
class InFolder {
  public:
    explicit InFolder(const std::string& folder) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(before_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

  private:
    std::filesystem::path before_;
};

// "lnk/../g.sav" names the file the kernel opens (real/g.sav), for the save and
// for -o, never the text-cut w/g.sav.
TEST_F(CliDiskSafety, DotDotAfterALinkMeansTheLinkTargetsParent) {
    std::filesystem::create_directories(folder("real/sub"));
    std::filesystem::create_directories(folder("w"));
    std::filesystem::create_symlink("../real/sub", folder("w/lnk"));
    const std::string real = saveFile("real/g.sav", original);
    const std::string decoy = saveFile("w/g.sav", original);
    CliRun edited, copied;
    {
        const InFolder in(folder("w"));
        edited = run({"--no-backup", "set", "lnk/../g.sav", "money=11"});
        copied = run({"set", "lnk/../g.sav", "money=12", "-o", "lnk/../out.sav"});
    }
    ASSERT_EQ(edited.code, cli_exit::kOk) << edited.err;
    ASSERT_EQ(copied.code, cli_exit::kOk) << copied.err;
    EXPECT_EQ(wordOf(readBytes(real), layout::kMoney), 11);
    EXPECT_EQ(readBytes(decoy), original);
    EXPECT_EQ(wordOf(readBytes(folder("real/out.sav")), layout::kMoney), 12);
    EXPECT_FALSE(std::filesystem::exists(folder("w/out.sav")));
}

// Another uid plants a link to a folder in a shared sticky folder: reading or
// writing through it is refused, whatever fs.protected_symlinks says.
TEST_F(CliDiskSafety, FolderLinkPlantedInAStickyFolderIsNotFollowed) {
    openToUsers();
    const std::string sticky = folder("sticky");
    std::filesystem::create_directories(sticky);
    ASSERT_EQ(chmod(sticky.c_str(), 01777), 0);
    std::filesystem::create_directories(folder("private"));
    const std::string victim = saveFile("private/v.sav", original);
    RUN_AS_USER_OR_SKIP(planted, as_user::kOther, [&] {
        return symlink(folder("private").c_str(), (sticky + "/dir").c_str()) == 0 ? 0 : 1;
    });
    ASSERT_EQ(planted, 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"set", sticky + "/dir/v.sav", "money=1"},
          {"info", sticky + "/dir/v.sav"},
          {"set", victim, "money=1", "-o", sticky + "/dir/out.sav"}}) {
        const CliRun got = run(args);
        EXPECT_EQ(got.code, cli_exit::kFile) << args[0];
        EXPECT_THAT(got.err, HasSubstr("shared sticky folder")) << args[0];
    }
    EXPECT_EQ(readBytes(victim), original);
    EXPECT_FALSE(std::filesystem::exists(folder("private/out.sav")));
    EXPECT_FALSE(std::filesystem::exists(folder("private/v.sav.bak")));
}

}  // namespace
