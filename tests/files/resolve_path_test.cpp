// SPDX-License-Identifier: GPL-3.0-or-later
// Names resolved as the kernel resolves them, on real links: ".." after a link
// is the target's parent, links inside link targets, loops, dangling links.

#include "files/resolve_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "support/file_helpers.h"
#include "support/temp_data_root.h"

namespace {

using Status = ResolvedPath::Status;

// absoluteName only puts the working folder in front of a relative name with one slash between
// them. It leaves "." and ".." in place, because after a link ".." leads to the link target's
// parent and not to the folder that holds the link. An absolute or empty name comes back
// unchanged, and "/w/" plus "g.sav" gives "/w/g.sav", not "/w//g.sav".
TEST(AbsoluteName, JoinsWithTheFolderAndCutsNothing) {
    struct Case {
        const char* path;
        const char* folder;
        const char* expected;
    };
    const Case cases[] = {
        {"lnk/../g.sav", "/home/u/w", "/home/u/w/lnk/../g.sav"},
        {"./a/./b", "/w", "/w/./a/./b"},
        {"../x", "/", "/../x"},
        {"g.sav", "/w/", "/w/g.sav"},
        {"/abs/../x", "/w", "/abs/../x"},
        {"", "/w", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(absoluteName(c.path, c.folder), c.expected) << c.path;
}

class ResolvePath : public ::testing::Test {
  protected:
    TempDataRoot root;
    // The expected names are built on the canonical root, so they match what resolvePath returns
    // even if the temporary root itself lies behind a link.
    std::string base = std::filesystem::canonical(root.path()).string();
    std::string at(const std::string& name) const { return base + "/" + name; }
    void SetUp() override {
        std::filesystem::create_directories(at("real/sub"));
        std::filesystem::create_directories(at("w"));
        writeBytes(at("real/g.sav"), {1});
        writeBytes(at("real/sub/in.sav"), {2});
        // A relative link target is read from the link's own folder, so w/lnk names base/real/sub.
        std::filesystem::create_symlink("../real/sub", at("w/lnk"));
        std::filesystem::create_symlink(at("real"), at("w/abs"));
        std::filesystem::create_symlink("lnk", at("w/chain"));
        std::filesystem::create_symlink("gone.sav", at("w/dangling"));
        // These two links point at each other, so following either never ends.
        std::filesystem::create_symlink("loop2", at("w/loop1"));
        std::filesystem::create_symlink("loop1", at("w/loop2"));
        // From real/sub, "../g.sav" reaches real/g.sav.
        std::filesystem::create_symlink("../g.sav", at("real/sub/up"));
    }
};

TEST_F(ResolvePath, FollowsLinksPartByPart) {
    struct Case {
        const char* name;
        Status status;
        const char* expected;  // under base; empty when there is none
        int error;
    };
    // In "w/lnk/../g.sav" the ".." is taken after lnk has become real/sub, which gives real/g.sav
    // and not w/g.sav. New means only the last part is missing, and a dangling link reports its
    // target with ENOENT.
    const Case cases[] = {
        {"w/lnk/../g.sav", Status::Ok, "real/g.sav", 0},
        {"w/lnk/../new.sav", Status::New, "real/new.sav", 0},
        {"w/chain/in.sav", Status::Ok, "real/sub/in.sav", 0},
        {"w/chain/../sub/./in.sav", Status::Ok, "real/sub/in.sav", 0},
        {"w/abs/g.sav", Status::Ok, "real/g.sav", 0},
        {"w/lnk/up", Status::Ok, "real/g.sav", 0},
        {"w/lnk", Status::Ok, "real/sub", 0},
        {"w/./new.sav", Status::New, "w/new.sav", 0},
        {"w/dangling", Status::DanglingLink, "w/gone.sav", ENOENT},
        {"w/none/x.sav", Status::Failed, "", ENOENT},
        {"real/g.sav/x", Status::Failed, "", ENOTDIR},
        {"w/loop1", Status::Failed, "", ELOOP},
        {"w/loop1/x", Status::Failed, "", ELOOP},
    };
    for (const Case& c : cases) {
        const ResolvedPath got = resolvePath(at(c.name));
        EXPECT_EQ(got.status, c.status) << c.name;
        EXPECT_EQ(got.error, c.error) << c.name;
        // An empty expected name means the case checks only the status and the error.
        if (*c.expected != '\0') {
            EXPECT_EQ(got.path, at(c.expected)) << c.name;
        }
    }
}

// The name as the tool and the window get it, relative to the working folder.
TEST_F(ResolvePath, RelativeNameMeansWhatTheKernelOpens) {
    const std::string before = std::filesystem::current_path().string();
    // chdir changes the whole process, so the old folder is put back before any EXPECT can fail.
    ASSERT_EQ(chdir(at("w").c_str()), 0);
    const ResolvedPath got = resolvePath(absoluteName("lnk/../g.sav"));
    const std::vector<unsigned char> kernelReads = readBytes("lnk/../g.sav");
    ASSERT_EQ(chdir(before.c_str()), 0);
    EXPECT_EQ(got.status, Status::Ok);
    EXPECT_EQ(got.path, at("real/g.sav"));
    EXPECT_EQ(kernelReads, readBytes(got.path));
}

TEST_F(ResolvePath, StopsAfterTheKernelsNumberOfLinks) {
    // A chain of exactly kMaxLinks links resolves; one more does not.
    std::string next = "real/g.sav";
    // The loop runs kMaxLinks + 1 times, and each hopN links to hopN-1. The names hop39 and hop40
    // used below take kMaxLinks as 40: hop39 follows 40 links to reach g.sav, and hop40 needs 41.
    for (int i = 0; i <= ResolvedPath::kMaxLinks; ++i) {
        const std::string name = "w/hop" + std::to_string(i);
        std::filesystem::create_symlink(at(next), at(name));
        next = name;
    }
    EXPECT_EQ(resolvePath(at("w/hop39")).path, at("real/g.sav"));
    EXPECT_EQ(resolvePath(at("w/hop39")).status, Status::Ok);
    EXPECT_EQ(resolvePath(at("w/hop40")).error, ELOOP);
    // access follows links as an open would, so its result is the kernel's own limit.
    EXPECT_EQ(access(at("w/hop39").c_str(), F_OK), 0);
    EXPECT_NE(access(at("w/hop40").c_str(), F_OK), 0);  // the kernel agrees
}

}  // namespace
