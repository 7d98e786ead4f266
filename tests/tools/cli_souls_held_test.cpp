// SPDX-License-Identifier: GPL-3.0-or-later
// `souls` holds the header and the soul table only, and passes the rest of the save
// from its file to the written one. Everything it says and writes must be what an
// edit of the whole save says and writes: the whole save read by the session is
// the reference here, on saves of both variants and several shapes, on damaged
// saves, and on writes that fail. A save another process changed between the read
// and the write is not written over, nor used for a written copy.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

#include "files/safe_write.h"
#include "files/temporary_name.h"
#include "save/binary_access.h"
#include "support/case_printer.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/cli_session.h"
#include "tools/cli_fixture.h"

namespace {

using case_printer::PrintTo;
using ::testing::HasSubstr;
using Image = std::vector<unsigned char>;

// The fixture's known save, outside the fixture.
struct Known : CliFixture {
    using CliFixture::knownSave;
};

// Saves of the shapes the soul table meets: both variants, no souls, a table at
// the 1024-record step, no trailing block, and tables and a trailing block that
// span several of the write's 1 MiB pieces.
// Of the variant in automatic mode too: an Ostrel save's skill count is above
// Halvet's largest.
SaveBuilder known(int variant) {
    SaveBuilder builder = Known::knownSave(variant);
    if (variant == layout::kOstrel) builder.probe(150);
    return builder;
}
Image knownImage(int variant) { return known(variant).build(); }
Image withSouls(int variant, int souls, std::size_t trailing) {
    SaveBuilder builder = known(variant);
    for (int s = 2; s < souls; ++s) builder.soul({101 + s % 2, s});
    return builder.trailing(Image(trailing, 0x3c)).build();
}
Image noSouls(int variant) {
    SaveBuilder builder(variant);
    if (variant == layout::kOstrel) builder.probe(150);
    return builder.table0(2).unit(1, 1).unit(5, 40).trailing({9, 9}).build();
}
Image large() {
    SaveBuilder builder = Known::knownSave(layout::kHalvet);
    for (int i = 0; i < 6000; ++i) builder.unit(100 + i, i % 2 == 0 ? 40 : 2);
    return builder.trailing(Image(3 << 20, 0x71)).build();
}

struct Shape {
    const char* name;
    int variant;  // as the automatic mode reads it
    std::function<Image()> image;
};
const Shape kShapes[] = {
    {"Halvet", layout::kHalvet, [] { return knownImage(layout::kHalvet); }},
    {"Ostrel", layout::kOstrel, [] { return knownImage(layout::kOstrel); }},
    {"NoSoulsHalvet", layout::kHalvet, [] { return noSouls(layout::kHalvet); }},
    {"NoSoulsOstrel", layout::kOstrel, [] { return noSouls(layout::kOstrel); }},
    {"SoulsAtTheGrowthStep", layout::kOstrel, [] { return withSouls(layout::kOstrel, 1024, 5); }},
    {"NoTrailingBlock", layout::kHalvet, [] { return withSouls(layout::kHalvet, 3, 0); }},
    {"Large", layout::kHalvet, large},
};

struct Action {
    const char* name;
    std::vector<std::string> args;  // after "souls SAVE"
    std::function<void(SaveEditor&)> edit;
    std::string out;       // the line it prints; "ROWS" stands for the row count before
    int minimumSouls = 0;  // a save with fewer refuses it
};
const Action kActions[] = {
    {"Add",
     {"add", "102", "4"},
     [](SaveEditor& e) {
         e.addSoul({102, 4});
     },
     "added soul row ROWS\n",
     0},
    {"AddNegative",
     {"add", "101", "-2147483648"},
     [](SaveEditor& e) {
         e.addSoul({101, INT32_MIN});
     },
     "added soul row ROWS\n",
     0},
    {"Set",
     {"set", "1", "101", "-3"},
     [](SaveEditor& e) {
         e.setSoul(1, {101, -3});
     },
     "",
     2},
    {"SetUnchanged",
     {"set", "0", "101", "2"},
     [](SaveEditor& e) {
         e.setSoul(0, {101, 2});
     },
     "",
     1},
    {"DelTwice",
     {"del", "1", "0", "1"},
     [](SaveEditor& e) {
         e.removeSouls({1, 0, 1});
     },
     "removed 2 souls\n",
     2},
    {"DelLast",
     {"del", "ROWS-1"},
     [](SaveEditor& e) { e.removeSouls({e.save().TableCount(layout::kSoulTable) - 1}); },
     "removed 1 souls\n",
     1},
};

struct EditCase {
    std::string name;
    const Shape* shape;
    const Action* action;
};
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

std::vector<EditCase> editCases() {
    std::vector<EditCase> cases;
    for (const Shape& shape : kShapes)
        for (const Action& action : kActions)
            cases.push_back({std::string(shape.name) + action.name, &shape, &action});
    return cases;
}

std::string replaced(std::string text, const std::string& what, const std::string& with) {
    for (std::size_t at; (at = text.find(what)) != std::string::npos;)
        text.replace(at, what.size(), with);
    return text;
}

class CliSoulsHeld : public CliFixture {
  public:
    CliOptions options() const {
        CliOptions o;
        o.dataDir = root().path();
        return o;
    }
    std::string work() const { return folder("w"); }
    std::string game() const { return work() + "/game.sav"; }
    std::string output() const { return work() + "/out.sav"; }

    // The folder's files after a run: regular files by name with their bytes,
    // links by name with their target.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(work())) {
            const std::string name = entry.path().filename().string();
            if (entry.is_symlink()) {
                files[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
            } else if (entry.is_regular_file()) {
                const Image bytes = readBytes(entry.path().string());
                struct stat info {};
                stat(entry.path().c_str(), &info);
                files[name] = std::string(bytes.begin(), bytes.end()) + " links " +
                              std::to_string(info.st_nlink);
            } else {
                files[name] = "(not a file)";
            }
        }
        return files;
    }

    // A fresh folder holding game.sav.
    void fresh(const Image& image) const {
        std::filesystem::remove_all(work());
        std::filesystem::create_directory(work());
        writeBytes(game(), image);
    }
};

// --- The command against the whole save's edit ---------------------------------------------

class CliSoulsHeldEdit : public CliSoulsHeld, public ::testing::WithParamInterface<EditCase> {};

TEST_P(CliSoulsHeldEdit, SaysAndWritesWhatTheWholeSaveEditWrites) {
    const Shape& shape = *GetParam().shape;
    const Action& action = *GetParam().action;
    const Image image = shape.image();

    // The reference: the whole save read, edited through the editor and written.
    fresh(image);
    int rows = 0;
    {
        CliSession whole(options());
        std::ostringstream wholeErr;
        ASSERT_EQ(whole.openForEditing({game(), output()}, wholeErr), 1) << wholeErr.str();
        ASSERT_EQ(whole.save().variant(), shape.variant);
        rows = whole.save().TableCount(layout::kSoulTable);
        if (rows >= action.minimumSouls) {
            action.edit(whole.editor());
            ASSERT_EQ(whole.write(output(), wholeErr), 1) << wholeErr.str();
        }
    }
    std::vector<std::string> args{"souls", game()};
    for (const std::string& arg : action.args)
        args.push_back(arg == "ROWS-1" ? std::to_string(rows - 1) : arg);

    if (rows < action.minimumSouls) {
        // Refused before anything is written, as the whole save refuses it.
        const CliRun got = run(args);
        EXPECT_EQ(got.code, cli_exit::kUsage);
        EXPECT_THAT(got.err, HasSubstr("is out of range (the save has " + std::to_string(rows)));
        EXPECT_EQ(readBytes(game()), image);
        return;
    }
    const Image expected = readBytes(output());
    const std::string expectedOut = replaced(action.out, "ROWS", std::to_string(rows));

    for (const bool toOutput : {true, false}) {
        fresh(image);
        std::vector<std::string> withTarget = args;
        if (toOutput) withTarget.insert(withTarget.end(), {"-o", output()});
        const CliRun got = run(withTarget);
        EXPECT_EQ(got.code, cli_exit::kOk) << got.err;
        EXPECT_EQ(got.out, expectedOut);
        EXPECT_EQ(got.err, "");
        EXPECT_EQ(readBytes(toOutput ? output() : game()), expected) << toOutput;
        // The save itself, or its backup before the first overwrite, as it was.
        EXPECT_EQ(readBytes(toOutput ? game() : game() + ".bak"), image) << toOutput;
        EXPECT_EQ(folderEntries(work()).size(), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CliSoulsHeldEdit, ::testing::ValuesIn(editCases()),
                         [](const auto& info) { return info.param.name; });

// --- Saves the open refuses --------------------------------------------------------------

struct DamagedCase {
    const char* name;
    std::function<Image()> image;
};

class CliSoulsHeldDamaged : public CliSoulsHeld,
                            public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(CliSoulsHeldDamaged, AreRefusedWithTheOpensAnswer) {
    const Image image = GetParam().image();
    fresh(image);
    std::ostringstream wholeErr;
    {
        CliSession whole(options());
        ASSERT_EQ(whole.open(game(), wholeErr), 0);
    }
    ASSERT_FALSE(wholeErr.str().empty());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"souls", game(), "add", "101", "1"},
          {"souls", game(), "del", "0", "-o", output()},
          {"--variant", "ostrel", "souls", game(), "set", "0", "101", "1"}}) {
        const CliRun got = run(args);
        EXPECT_EQ(got.code, cli_exit::kFile) << args[1];
        EXPECT_EQ(got.out, "");
        if (args[0] != "--variant") {
            EXPECT_EQ(got.err, wholeErr.str());
        }
        EXPECT_EQ(readBytes(game()), image);
        EXPECT_EQ(folderEntries(work()), std::vector<std::string>{"game.sav"});
    }
    // The forced variant's answer, too, is the whole open's under it.
    CliOptions ostrel = options();
    ostrel.saveType = layout::kOstrel;
    std::ostringstream forcedErr;
    {
        CliSession forced(ostrel);
        forced.open(game(), forcedErr);
    }
    EXPECT_EQ(run({"--variant", "ostrel", "souls", game(), "add", "101", "1"}).err,
              forcedErr.str());
}

Image cut(Image image, std::size_t keep) {
    image.resize(keep);
    return image;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliSoulsHeldDamaged,
    ::testing::Values(DamagedCase{"Empty", [] { return Image(); }},
                      DamagedCase{"CutInsideTheHeader",
                                  [] { return cut(knownImage(layout::kHalvet), 60000); }},
                      DamagedCase{"CutInsideTableOne",
                                  [] {
                                      const Image image = knownImage(layout::kHalvet);
                                      return cut(image, image.size() - 3 - 2 * 8 - 8 - 100);
                                  }},
                      DamagedCase{"CutInsideTheSoulTable",
                                  [] {
                                      const Image image = knownImage(layout::kOstrel);
                                      return cut(image, image.size() - 3 - 4);
                                  }},
                      DamagedCase{"SoulCountPastTheEnd",
                                  [] {
                                      return Known::knownSave(layout::kHalvet)
                                          .rawTableCount(layout::kSoulTable, 9)
                                          .build();
                                  }},
                      DamagedCase{"NegativeSoulCount",
                                  [] {
                                      return Known::knownSave(layout::kHalvet)
                                          .rawTableCount(layout::kSoulTable, -1)
                                          .build();
                                  }},
                      DamagedCase{"TailPastTheEnd",
                                  [] { return SaveBuilder().rawTailWordCount(1 << 22).build(); }},
                      DamagedCase{"NoVariant", [] { return SaveBuilder().probe(100000).build(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Writes that fail, or go on with a word to say -------------------------------------------

struct WriteCase {
    const char* name;
    std::function<void(CliSoulsHeld&)> prepare;  // after game.sav is in place
    std::function<void(CliOptions&)> options;
    bool toOutput = false;
};

class CliSoulsHeldWrite : public CliSoulsHeld, public ::testing::WithParamInterface<WriteCase> {
  protected:
    struct Run {
        int written = -1;
        std::string err;
        std::map<std::string, std::string> files;
    };
    Run through(bool held, const Image& image) {
        const WriteCase& c = GetParam();
        fresh(image);
        if (c.prepare) c.prepare(*this);
        CliOptions o = options();
        if (c.options) c.options(o);
        CliSession session(o);
        std::ostringstream err;
        const CliFiles files{game(), c.toOutput ? output() : ""};
        Run run;
        const int opened = held ? session.openTableForEditing(files, layout::kSoulTable, err)
                                : session.openForEditing(files, err);
        EXPECT_EQ(opened, 1) << err.str();
        EXPECT_TRUE(session.editor().addSoul({102, 8}).isDone());
        run.written = session.write(files.output, err);
        run.err = err.str();
        run.files = snapshot();
        return run;
    }
};

TEST_P(CliSoulsHeldWrite, EndsAsTheWholeSaveWriteEnds) {
    for (const Image& image : {knownImage(layout::kOstrel), large()}) {
        const Run whole = through(false, image);
        const Run held = through(true, image);
        EXPECT_EQ(held.written, whole.written);
        EXPECT_EQ(held.err, whole.err);
        EXPECT_TRUE(held.files == whole.files);
        EXPECT_EQ(held.files.size(), whole.files.size());
    }
}

// A writer that fails with error after bytes were written.
RawWriter failingAfter(std::size_t bytes, int error) {
    auto written = std::make_shared<std::size_t>(0);
    return [written, bytes, error](int fd, const void* data, std::size_t size) -> ssize_t {
        if (*written >= bytes) {
            errno = error;
            return -1;
        }
        const ssize_t n = ::write(fd, data, std::min(size, bytes - *written));
        if (n > 0) *written += static_cast<std::size_t>(n);
        return n;
    };
}

// Writes what it is given, then spoils the file's first byte.
RawWriter spoiling() {
    return [](int fd, const void* data, std::size_t size) -> ssize_t {
        const ssize_t done = ::write(fd, data, size);
        const unsigned char spoiled = 0xee;
        if (done > 0 && ::pwrite(fd, &spoiled, 1, 0) != 1) return -1;
        return done;
    };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliSoulsHeldWrite,
    ::testing::Values(
        WriteCase{"OverTheSaveWithItsBackup", {}, {}, false},
        WriteCase{"OverTheSaveWithoutBackup", {}, [](CliOptions& o) { o.backup = false; }, false},
        WriteCase{"ToANewOutput", {}, {}, true},
        WriteCase{"OverAnOutput",
                  [](CliSoulsHeld& t) { writeBytes(t.output(), knownImage(layout::kHalvet)); },
                  {},
                  true},
        WriteCase{"OutputIsAFolder",
                  [](CliSoulsHeld& t) { std::filesystem::create_directory(t.output()); },
                  {},
                  true},
        WriteCase{"HardLinked",
                  [](CliSoulsHeld& t) {
                      ASSERT_EQ(link(t.game().c_str(), (t.work() + "/other.sav").c_str()), 0);
                  },
                  {},
                  false},
        WriteCase{"BackupNameIsAFolder",
                  [](CliSoulsHeld& t) { std::filesystem::create_directory(t.game() + ".bak"); },
                  {}},
        WriteCase{
            "BackupThere",
            [](CliSoulsHeld& t) { writeBytes(t.game() + ".bak", knownImage(layout::kHalvet)); },
            {},
            false},
        WriteCase{"ThroughALink",
                  [](CliSoulsHeld& t) {
                      std::filesystem::rename(t.game(), t.work() + "/real.sav");
                      std::filesystem::create_symlink("real.sav", t.game());
                  },
                  {},
                  false},
        WriteCase{"DiskFullHalfWay",
                  {},
                  [](CliOptions& o) { o.writer = failingAfter(30000, ENOSPC); },
                  false},
        WriteCase{
            "OutputFailsAtOnce", {}, [](CliOptions& o) { o.writer = failingAfter(1, EIO); }, true},
        WriteCase{"ReadBackDiffers", {}, [](CliOptions& o) { o.writer = spoiling(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A real full disk: a tmpfs with room for the save but not for a second copy.
TEST_F(CliSoulsHeld, FullDiskEndsAsTheWholeSaveWriteEnds) {
    const Image image = knownImage(layout::kHalvet);
    struct Run {
        int written;
        std::string err;
        Image after;
        std::vector<std::string> names;
    };
    const auto through = [&](bool held) {
        std::filesystem::create_directories(work());
        if (mount("tmpfs", work().c_str(), "tmpfs", 0, "size=100k") != 0)
            return std::optional<Run>();
        writeBytes(game(), image);
        CliOptions o = options();
        o.backup = false;
        Run run{};
        {
            CliSession session(o);
            std::ostringstream err;
            const CliFiles files{game(), ""};
            const int opened = held ? session.openTableForEditing(files, layout::kSoulTable, err)
                                    : session.openForEditing(files, err);
            EXPECT_EQ(opened, 1) << err.str();
            session.editor().addSoul({101, 1});
            run.written = session.write({}, err);
            run.err = err.str();
        }
        run.after = readBytes(game());
        run.names = folderEntries(work());
        EXPECT_EQ(umount(work().c_str()), 0);
        return std::optional<Run>(run);
    };
    const std::optional<Run> whole = through(false);
    if (!whole) GTEST_SKIP() << "cannot mount here: " << std::strerror(errno);
    const std::optional<Run> held = through(true);
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(whole->written, 0);
    EXPECT_THAT(whole->err, HasSubstr(std::strerror(ENOSPC)));
    EXPECT_EQ(held->written, whole->written);
    EXPECT_EQ(held->err, whole->err);
    EXPECT_EQ(held->after, image);
    EXPECT_EQ(held->names, std::vector<std::string>{"game.sav"});
}

// --- Another process at the save between the read and the write ------------------------------

// Runs body in a child process and waits for it; true when it exited 0.
bool inChild(const std::function<bool()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) _exit(body() ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Writes bytes over path in place and puts its modification time back, after the
// file clock moved on from the file's change time (what the stamp still tells).
bool rewriteInPlace(const std::string& path, const Image& bytes, const std::string& probe) {
    struct stat before {};
    if (stat(path.c_str(), &before) != 0) return false;
    for (;;) {
        writeBytes(probe, {1});
        struct stat now {};
        stat(probe.c_str(), &now);
        if (now.st_ctim.tv_sec != before.st_ctim.tv_sec ||
            now.st_ctim.tv_nsec != before.st_ctim.tv_nsec)
            break;
    }
    const int fd = open(path.c_str(), O_WRONLY);
    if (fd < 0) return false;
    const bool written =
        pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
    const timespec times[2] = {before.st_atim, before.st_mtim};
    futimens(fd, times);
    close(fd);
    std::filesystem::remove(probe);
    return written;
}

struct ChangeCase {
    const char* name;
    bool toOutput;       // the edit is written to -o
    bool outputChanged;  // the other process changes the -o file, not the save
    bool inPlace;        // rewritten in place (its time put back), not replaced
};

class CliSoulsHeldChanged : public CliSoulsHeld,
                            public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(CliSoulsHeldChanged, IsNotWrittenOverNorCopied) {
    const ChangeCase& c = GetParam();
    const Image original = large();
    fresh(original);
    const Image outputBefore = knownImage(layout::kOstrel);
    if (c.toOutput) writeBytes(output(), outputBefore);
    CliOptions o = options();
    o.backup = false;
    CliSession session(o);
    std::ostringstream err;
    const CliFiles files{game(), c.toOutput ? output() : ""};
    ASSERT_EQ(session.openTableForEditing(files, layout::kSoulTable, err), 1) << err.str();
    ASSERT_TRUE(session.editor().addSoul({102, 3}).isDone());

    // Their edit: the same size, one word of table 1 other, as a game's save would be.
    const std::string changed = c.outputChanged ? output() : game();
    Image theirs = readBytes(changed);
    theirs[theirs.size() / 2] ^= 0x01;
    const std::string probe = work() + "/probe";
    ASSERT_TRUE(inChild([&] {
        return c.inPlace ? rewriteInPlace(changed, theirs, probe) : safeWriteFile(changed, theirs);
    }));

    EXPECT_EQ(session.write(files.output, err), 0);
    // Named by the file that changed.
    EXPECT_EQ(err.str(), "crvn-cli: " + changed +
                             ": the save changed on disk since it was read (another program "
                             "wrote or replaced it); nothing was written\n");
    EXPECT_EQ(readBytes(changed), theirs);
    if (c.toOutput && !c.outputChanged) {
        EXPECT_EQ(readBytes(output()), outputBefore);
    }
    for (const std::string& name : folderEntries(work()))
        EXPECT_FALSE(temporary_name::matches(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliSoulsHeldChanged,
    ::testing::Values(ChangeCase{"SaveReplaced", false, false, false},
                      ChangeCase{"SaveRewrittenInPlace", false, false, true},
                      ChangeCase{"SaveReplacedWhileWrittenToOutput", true, false, false},
                      ChangeCase{"SaveRewrittenWhileWrittenToOutput", true, false, true},
                      ChangeCase{"OutputReplaced", true, true, false},
                      ChangeCase{"OutputRewrittenInPlace", true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
