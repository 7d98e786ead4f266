// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <sstream>

#include "files/backup.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/commands.h"
#include "tools/cli_fixture.h"

namespace {

using ::testing::HasSubstr;

class CliVerify : public CliFixture {
  protected:
    CliOptions options() const {
        CliOptions o;
        o.dataDir = root().path();
        return o;
    }
};

// Writes what it is given, then changes the file's first byte; the first call,
// the backup's when one is made, is left alone.
RawWriter spoilingWriter(bool afterBackup) {
    auto calls = std::make_shared<int>(afterBackup ? 0 : 1);
    return [calls](int fd, const void* data, std::size_t size) -> ssize_t {
        const ssize_t done = ::write(fd, data, size);
        const unsigned char spoiled = 0xee;
        if ((*calls)++ > 0 && done > 0 && ::pwrite(fd, &spoiled, 1, 0) != 1) return -1;
        return done;
    };
}

// Every command that writes reads the file back; a file that is not what was
// written is told, exits 3, and the original's backup stays as it was.
TEST_F(CliVerify, SpoiledWriteExitsThreeAndKeepsTheBackup) {
    const std::vector<unsigned char> original = knownSave().build();
    const std::string path = saveFile("in.sav", original);
    CliOptions spoiling = options();
    spoiling.writer = spoilingWriter(true);
    std::ostringstream out, err;
    EXPECT_EQ(cli_commands::set(spoiling, {path, {}}, {"money=7"}, out, err), cli_exit::kFile);
    EXPECT_EQ(err.str(), "crvn-cli: " + path +
                             ": the file read back after the write differs from what was "
                             "written; the save on disk may be damaged; its backup is left as it "
                             "was: " +
                             path + ".bak\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(readBytes(backup::pathFor(path)), original);
    EXPECT_EQ(readBytes(path).at(0), 0xee);

    // The same command through the system's writes is done and keeps the backup.
    std::ostringstream out2, err2;
    EXPECT_EQ(cli_commands::set(options(), {path, {}}, {"money=7"}, out2, err2), cli_exit::kOk)
        << err2.str();
    EXPECT_EQ(readBytes(backup::pathFor(path)), original);
}

// To another file there is no backup to speak of.
TEST_F(CliVerify, SpoiledOutputSaysSoWithoutABackup) {
    const std::string path = saveFile("in.sav", knownSave().build());
    const std::string output = folder("out.sav");
    CliOptions spoiling = options();
    spoiling.writer = spoilingWriter(false);
    std::ostringstream out, err;
    EXPECT_EQ(cli_commands::delItem(spoiling, {path, output}, {"5"}, out, err), cli_exit::kFile);
    EXPECT_THAT(err.str(), HasSubstr(output + ": the file read back after the write differs"));
    EXPECT_THAT(err.str(), ::testing::Not(HasSubstr("backup")));
}

}  // namespace
