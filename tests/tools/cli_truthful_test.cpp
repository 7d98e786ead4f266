// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's exits tell the truth: output that did not reach its file, arguments
// that would do something else than asked, a save changed by another program,
// a lock held by another process, signals and size limits in the middle of a
// write, and what a write did without being asked.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>

#include "files/safe_write.h"
#include "files/temporary_name.h"
#include "save/binary_access.h"
#include "save/save_stream.h"
#include "support/as_user.h"
#include "support/lock_holder.h"
#include "tools/cli/cli_app.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/cli_session.h"
#include "tools/cli/interrupt_cleanup.h"
#include "tools/cli_fixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Image = std::vector<unsigned char>;

std::int32_t moneyOf(const Image& image) {
    std::int32_t value = 0;
    binary::readInt32(image, layout::kMoney, value);
    return value;
}

// What a forked child answered: its exit code or the signal that ended it, and
// what it wrote to its standard error.
struct ChildEnd {
    bool exited = false;
    int code = -1;
    int signal = 0;
    std::string err;
};

ChildEnd inChild(const std::function<int()>& body) {
    std::cout.flush();
    std::fflush(nullptr);
    int errPipe[2];
    if (pipe(errPipe) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(errPipe[0]);
        dup2(errPipe[1], 2);
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        _exit(body());
    }
    close(errPipe[1]);
    ChildEnd end;
    char buffer[4096];
    for (ssize_t n; (n = read(errPipe[0], buffer, sizeof buffer)) > 0;)
        end.err.append(buffer, static_cast<std::size_t>(n));
    close(errPipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    end.exited = WIFEXITED(status);
    end.code = end.exited ? WEXITSTATUS(status) : -1;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}

class CliTruthful : public CliFixture {
  protected:
    Image original = knownSave().build();

    bool temporariesIn(const std::string& folder) const {
        for (const std::string& name : folderEntries(folder))
            if (temporary_name::matches(name)) return true;
        return false;
    }
    // The program as a shell runs it, on the process's own streams.
    int cliMainWith(std::vector<std::string> args) const {
        args.insert(args.begin(), {"crvn-cli", "--data", root().path()});
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        return cliMain(static_cast<int>(args.size()), argv.data());
    }
};

// --- Standard output ---------------------------------------------------------------

TEST_F(CliTruthful, OutputToAFullDeviceIsAFailure) {
    const std::string path = saveFile("g.sav", original);
    Image otherImage = original;
    binary::writeInt32(otherImage, layout::kMoney, 1);
    const std::string other = saveFile("other.sav", otherImage);
    for (const std::vector<std::string>& args : {std::vector<std::string>{"info", path},
                                                 {"dump", path},
                                                 {"dump", "--json", path},
                                                 {"check", path},
                                                 {"diff", path, other},
                                                 {"--help"}}) {
        std::vector<std::string> full = {"crvn-cli", "--data", root().path()};
        full.insert(full.end(), args.begin(), args.end());
        std::ofstream devFull("/dev/full");
        ASSERT_TRUE(devFull.is_open());
        std::istringstream in;
        std::ostringstream err;
        EXPECT_EQ(runCli(full, in, devFull, err), cli_exit::kFile) << args[0];
        EXPECT_THAT(err.str(), HasSubstr("crvn-cli: cannot write the output to standard output"))
            << args[0];
    }
}

// With standard output closed no file of the tool takes its number: a save
// written meanwhile holds no printed line, and the exit says the output failed.
TEST_F(CliTruthful, ClosedStandardOutputIsAFailure) {
    const std::string path = saveFile("g.sav", original);
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    const Case cases[] = {
        {{"info", path}, cli_exit::kFile},
        {{"check", path}, cli_exit::kFile},
        {{"dump", "--json", path}, cli_exit::kFile},
        {{"--no-backup", "set", path, "money=8"}, cli_exit::kOk},  // prints nothing
    };
    for (const Case& c : cases) {
        const ChildEnd end = inChild([&] {
            close(1);
            return cliMainWith(c.args);
        });
        ASSERT_TRUE(end.exited) << c.args[0];
        EXPECT_EQ(end.code, c.code) << c.args[0];
        if (c.code == cli_exit::kFile) {
            EXPECT_THAT(end.err, HasSubstr("crvn-cli: cannot write the output to standard output"))
                << c.args[0];
        } else {
            EXPECT_EQ(end.err, "") << c.args[0];
        }
    }
    const Image written = readBytes(path);
    EXPECT_EQ(written.size(), original.size());
    EXPECT_EQ(moneyOf(written), 8);
    SaveFile save;
    EXPECT_EQ(save.ReadSaveFile(path), 1);
}

// --- Arguments that would do something else --------------------------------------

TEST_F(CliTruthful, EmptyOutputNameIsAUsageError) {
    const std::string path = saveFile("g.sav", original);
    for (const char* option : {"-o", "--output"}) {
        const CliRun got = run({"set", path, "money=1", option, ""});
        EXPECT_EQ(got.code, cli_exit::kUsage) << option;
        EXPECT_THAT(got.err, HasSubstr("output file name is empty"));
    }
    EXPECT_EQ(readBytes(path), original);
    EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
}

TEST_F(CliTruthful, QuantitiesOutsideTheirRangeAreRefused) {
    const std::string path = saveFile("g.sav", original);
    const std::string range = "outside 0.." + std::to_string(SaveFile::kMaxQuantity);
    for (const std::string& quantity :
         {std::string("-1"), std::to_string(SaveFile::kMaxQuantity + 1),
          std::string("2147483647")}) {
        const CliRun got = run({"count", path, "1=" + quantity});
        EXPECT_EQ(got.code, cli_exit::kUsage) << quantity;
        EXPECT_THAT(got.err, HasSubstr("quantity " + quantity + " of item 1 is " + range));
    }
    EXPECT_EQ(readBytes(path), original);
    const CliRun none = run({"--no-backup", "count", path, "1=0"});
    EXPECT_EQ(none.code, cli_exit::kOk) << none.err;
    EXPECT_THAT(none.out, HasSubstr(": 0"));
}

TEST_F(CliTruthful, NumberTooLargeForTheJsonReaderIsAWrongEditNamedByItsPath) {
    const std::string path = saveFile("g.sav", original);
    struct Case {
        const char* document;
        const char* where;
    };
    const Case cases[] = {
        {R"({"goods": [{"id": 1, "quantity": 1e999}]})", "goods[0].quantity: "},
        {R"({"basic": {"money": -1e400}})", "basic.money: "},
        {R"({"souls": [{"row": 0}, {"row": 1, "count": 2E+5000}]})", "souls[1].count: "},
        {R"([1e999])", "[0]: "},
    };
    for (const Case& c : cases) {
        const CliRun got = runWithInput({"apply", path, "-"}, c.document);
        EXPECT_EQ(got.code, cli_exit::kUsage) << c.document;
        EXPECT_THAT(got.err, HasSubstr(std::string(c.where) + "a number too large")) << c.document;
    }
    EXPECT_EQ(readBytes(path), original);
}

// --- Another program at the same save --------------------------------------------

struct ChangeCase {
    const char* name;
    bool toOutput;  // the change is to the -o file, not the save read
    bool inPlace;   // rewritten in place (its time put back), not replaced
    bool streamed;  // the header edit passes the rest of the save through, as `set` does
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class ChangedOnDisk : public CliTruthful, public ::testing::WithParamInterface<ChangeCase> {};

// Between the read (or the lock of the output) and the write another program,
// which takes no lock, writes the file: ours is not written over it.
TEST_P(ChangedOnDisk, IsRefusedAndTheirFileStays) {
    const ChangeCase& c = GetParam();
    const std::string path = saveFile("g.sav", original);
    const std::string out = saveFile("out.sav", original);
    CliOptions options;
    options.dataDir = root().path();
    options.backup = false;
    CliSession session(options);
    std::ostringstream err;
    const CliFiles files{path, c.toOutput ? out : ""};
    std::optional<SaveStream> stream;
    if (c.streamed) {
        stream.emplace(session.state().saveTypeSetting, path);
        ASSERT_EQ(session.openStreamForEditing(*stream, files, err), 1);
        ASSERT_TRUE(binary::writeInt32(stream->header(), layout::kMoney, 99));
    } else {
        ASSERT_EQ(session.openForEditing(files, err), 1);
        ASSERT_TRUE(session.editor().setHeaderWord(layout::kMoney, 99).isDone());
    }

    const std::string changed = c.toOutput ? out : path;
    Image theirs = original;
    binary::writeInt32(theirs, layout::kMoney, 7);
    if (c.inPlace) {
        struct stat before {};
        ASSERT_EQ(stat(changed.c_str(), &before), 0);
        // File times move in steps of the kernel's clock: wait for the next step.
        while (true) {
            writeBytes(folder("probe"), {1});
            struct stat probe {};
            stat(folder("probe").c_str(), &probe);
            if (probe.st_ctim.tv_sec != before.st_ctim.tv_sec ||
                probe.st_ctim.tv_nsec != before.st_ctim.tv_nsec)
                break;
        }
        const int fd = open(changed.c_str(), O_WRONLY);
        ASSERT_EQ(pwrite(fd, theirs.data(), theirs.size(), 0), static_cast<ssize_t>(theirs.size()));
        const timespec times[2] = {before.st_atim, before.st_mtim};
        futimens(fd, times);
        close(fd);
    } else {
        ASSERT_TRUE(safeWriteFile(changed, theirs));
    }
    EXPECT_EQ(c.streamed ? session.writeStream(*stream, files.output, err)
                         : session.write(files.output, err),
              0);
    EXPECT_THAT(err.str(), HasSubstr("the save changed on disk since it was read"));
    EXPECT_EQ(readBytes(changed), theirs);
    EXPECT_FALSE(temporariesIn(root().path()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedOnDisk,
    ::testing::Values(ChangeCase{"SaveReplaced", false, false, false},
                      ChangeCase{"SaveRewrittenInPlace", false, true, false},
                      ChangeCase{"OutputReplaced", true, false, false},
                      ChangeCase{"OutputRewrittenInPlace", true, true, false},
                      ChangeCase{"StreamedSaveReplaced", false, false, true},
                      ChangeCase{"StreamedSaveRewrittenInPlace", false, true, true},
                      ChangeCase{"StreamedOutputReplaced", true, false, true},
                      ChangeCase{"StreamedOutputRewrittenInPlace", true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Another process holds the lock of the save, or of the -o file: the tool waits,
// says so after about a second, and gives up after --wait.
TEST_F(CliTruthful, HeldLockIsWaitedForAndGivenUpOn) {
    const std::string path = saveFile("g.sav", original);
    const std::string out = saveFile("out.sav", original);
    struct Case {
        const char* name;
        std::string held;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"save", path, {"--wait", "0", "set", path, "money=5"}},
        {"output", out, {"--wait", "0", "set", path, "money=5", "-o", out}},
        {"output named twice", path, {"--wait", "0", "set", path, "money=5", "-o", path}},
    };
    for (const Case& c : cases) {
        LockHolder holder(c.held);
        ASSERT_TRUE(holder.held());
        const CliRun got = run(c.args);
        EXPECT_EQ(got.code, cli_exit::kFile) << c.name;
        EXPECT_THAT(got.err, HasSubstr("another program still holds the file's lock after 0 s"))
            << c.name;
    }
    EXPECT_EQ(readBytes(path), original);
    EXPECT_EQ(readBytes(out), original);

    // Held for good: told once, then given up.
    {
        LockHolder holder(path);
        const CliRun got = run({"--wait", "2", "set", path, "money=5"});
        EXPECT_EQ(got.code, cli_exit::kFile);
        EXPECT_EQ(linesOf(got.err),
                  (std::vector<std::string>{
                      "crvn-cli: " + path +
                          ": waiting: another program is writing this file; giving up after 2 s "
                          "(--wait SECONDS changes that)",
                      "crvn-cli: " + path +
                          ": another program still holds the file's lock after 2 s; nothing was "
                          "written (--wait SECONDS waits longer)"}));
        EXPECT_EQ(readBytes(path), original);
    }
    // Let go while the tool waits: the edit lands.
    LockHolder holder(path, 3);
    const CliRun got = run({"--no-backup", "--wait", "600", "set", path, "money=5"});
    EXPECT_EQ(got.code, cli_exit::kOk) << got.err;
    EXPECT_THAT(got.err, HasSubstr("waiting: another program is writing this file"));
    EXPECT_EQ(moneyOf(readBytes(path)), 5);
}

// Two runs that each write the other's input take their locks in one order and
// both finish.
TEST_F(CliTruthful, CrossedOutputsDoNotWaitForEachOther) {
    const std::string a = saveFile("a.sav", original);
    const std::string b = saveFile("b.sav", original);
    for (int round = 0; round < 10; ++round) {
        const pid_t first = fork();
        if (first == 0) _exit(run({"--no-backup", "set", a, "money=1", "-o", b}).code);
        const pid_t second = fork();
        if (second == 0) _exit(run({"--no-backup", "set", b, "money=2", "-o", a}).code);
        for (const pid_t child : {first, second}) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), cli_exit::kOk) << "round " << round;
        }
    }
}

// --- Signals and limits in the middle of a write ---------------------------------

TEST_F(CliTruthful, FileSizeLimitFailsTheWriteInsteadOfKillingTheTool) {
    const std::string path = saveFile("g.sav", original);
    for (const bool backup : {false, true}) {
        const ChildEnd end = inChild([&] {
            installInterruptCleanup();
            const rlimit small{20000, 20000};
            setrlimit(RLIMIT_FSIZE, &small);
            std::vector<std::string> args = {"set", path, "money=3"};
            if (!backup) args.insert(args.begin(), "--no-backup");
            const CliRun got = run(args);
            std::fputs(got.err.c_str(), stderr);
            return got.code;
        });
        ASSERT_TRUE(end.exited) << "ended by signal " << end.signal;
        EXPECT_EQ(end.code, cli_exit::kFile);
        EXPECT_THAT(end.err, HasSubstr("File too large"));
        EXPECT_THAT(end.err, HasSubstr("the file is as it was"));
        EXPECT_EQ(readBytes(path), original);
        EXPECT_FALSE(temporariesIn(root().path()));
        EXPECT_FALSE(std::filesystem::exists(path + ".bak"));
    }
}

// Every signal that ends the tool and can be caught, raised half way through a
// write: the temporary goes, the save stays, and the tool ends by that signal.
TEST_F(CliTruthful, EverySignalThatEndsAWriteRemovesItsTemporary) {
    const std::string path = saveFile("g.sav", original);
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2,
                             SIGXCPU, SIGVTALRM, SIGPROF, SIGABRT, SIGRTMIN, SIGRTMAX}) {
        const ChildEnd end = inChild([&] {
            installInterruptCleanup();
            const RawWriter stopped = [&](int fd, const void* data, std::size_t size) -> ssize_t {
                const ssize_t done = write(fd, data, std::min<std::size_t>(size, 1000));
                raise(signal);
                return done;
            };
            safeWrite(path, Image(70000, 9), stopped);
            return 0;
        });
        EXPECT_EQ(end.signal, signal) << strsignal(signal);
        EXPECT_EQ(readBytes(path), original) << strsignal(signal);
        EXPECT_FALSE(temporariesIn(root().path())) << strsignal(signal);
    }
}

// Temporaries a killed run left are removed by the next write in that folder,
// but only ours: of this user, and held by no write.
TEST_F(CliTruthful, StaleTemporariesOfOursAreRemovedByTheNextWrite) {
    const std::string path = saveFile("g.sav", original);
    const std::string stale = folder(".crvn-stale00000.tmp");
    const std::string held = folder(".crvn-held000000.tmp");
    const std::string others = folder(".crvn-others0000.tmp");
    const std::string lookalike = folder(".crvn-short.tmp");
    for (const std::string& name : {stale, held, others, lookalike}) writeBytes(name, {1, 2});
    ASSERT_EQ(chown(others.c_str(), as_user::kOther, as_user::kOther), 0);
    LockHolder writing(held);
    const CliRun got = run({"--no-backup", "set", path, "money=4"});
    ASSERT_EQ(got.code, cli_exit::kOk) << got.err;
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(held));
    EXPECT_TRUE(std::filesystem::exists(others));
    EXPECT_TRUE(std::filesystem::exists(lookalike));
}

// --- What a write does without being asked ----------------------------------------

TEST_F(CliTruthful, HardLinkedSaveIsSaidAndTheOtherNameKeepsTheOldBytes) {
    const std::string path = saveFile("g.sav", original);
    const std::string other = folder("other-name.sav");
    ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
    const CliRun got = run({"--no-backup", "set", path, "money=6"});
    ASSERT_EQ(got.code, cli_exit::kOk) << got.err;
    EXPECT_EQ(got.err, "crvn-cli: " + path +
                           ": note: the file had 1 other name(s) (hard links); the new save is "
                           "under this name only, the others keep the old bytes\n");
    EXPECT_EQ(moneyOf(readBytes(path)), 6);
    EXPECT_EQ(readBytes(other), original);
    // Now one name each: nothing more to say.
    EXPECT_EQ(run({"--no-backup", "set", path, "money=7"}).err, "");
}

TEST_F(CliTruthful, BackupNameTakenByWhatHoldsNoCopyIsSaid) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* said;
    };
    const Case cases[] = {
        {"folder", [](const std::string& p) { std::filesystem::create_directory(p); },
         "is a folder"},
        {"fifo", [](const std::string& p) { mkfifo(p.c_str(), 0644); },
         "is a FIFO, socket or device"},
        {"dangling", [](const std::string& p) { std::filesystem::create_symlink("gone", p); },
         "is a symbolic link that leads nowhere"},
        {"empty", [](const std::string& p) { writeBytes(p, {}); },
         "is too small to hold a save (an empty file?)"},
    };
    for (const Case& c : cases) {
        const std::string path = saveFile(std::string(c.name) + ".sav", original);
        c.make(path + ".bak");
        const CliRun got = run({"set", path, "money=9"});
        EXPECT_EQ(got.code, cli_exit::kOk) << c.name << got.err;
        EXPECT_EQ(got.err, "crvn-cli: " + path + ": warning: no backup was kept: " + path +
                               ".bak " + c.said + ", so it is no copy of the save; left as it is\n")
            << c.name;
        EXPECT_EQ(moneyOf(readBytes(path)), 9) << c.name;
    }
    // A real backup is there: nothing to say, and it stays the first original.
    const std::string kept = saveFile("kept.sav", original);
    ASSERT_EQ(run({"set", kept, "money=1"}).err, "");
    const CliRun again = run({"set", kept, "money=2"});
    EXPECT_EQ(again.err, "");
    EXPECT_EQ(readBytes(kept + ".bak"), original);
}

}  // namespace
