// SPDX-License-Identifier: GPL-3.0-or-later
// Where the settings file lives: beside the program in a writable build tree,
// otherwise in the user's configuration folder, read and written the same way.
// Tests run as root, so a folder that cannot be written is one a child process
// with an ordinary user id really cannot write.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/app_host.h"
#include "catalogue/catalogue_kind.h"
#include "catalogue/entry_text.h"
#include "edit/app_state.h"
#include "res/build_config.h"
#include "res/ids.h"
#include "settings/settings_file.h"
#include "settings/settings_location.h"

namespace {

namespace fs = std::filesystem;
using namespace shell_fixture;

std::string readAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// XDG_CONFIG_HOME pointed at a folder of the test's own while the object lives.
struct PrivateConfigHome {
    QTemporaryDir dir;
    QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    bool hadPrevious = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    PrivateConfigHome() { qputenv("XDG_CONFIG_HOME", dir.path().toUtf8()); }
    ~PrivateConfigHome() {
        if (hadPrevious) {
            qputenv("XDG_CONFIG_HOME", previous);
        } else {
            qunsetenv("XDG_CONFIG_HOME");
        }
    }
    fs::path path() const { return dir.path().toStdString(); }
};

bool isUnder(const fs::path& path, const fs::path& folder) {
    const std::string p = fs::weakly_canonical(path).string();
    const std::string f = fs::weakly_canonical(folder).string();
    return p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '/';
}

// The test lists moved into an installed layout: programs in <prefix>/bin, the
// lists in the data folder the build names, nothing beside the programs.
struct InstalledPrefix {
    QTemporaryDir prefix;
    fs::path programs = fs::path(prefix.path().toStdString()) / "bin";
    InstalledPrefix() {
        TestListFolder lists;
        const fs::path data = (programs / build_config::kInstalledDataFolder).lexically_normal();
        fs::create_directories(programs);
        fs::create_directories(data);
        fs::copy(lists.root.path(), data, fs::copy_options::recursive);
    }
};

TEST(InstalledSettings, InstalledPrefixReadsItsListsAndKeepsSettingsInTheUserFolder) {
    const PrivateConfigHome config;
    const InstalledPrefix installed;
    const fs::path beside = installed.programs / "CRVN_EDIT.ini";
    {
        AppSession session;
        ASSERT_TRUE(session.startIn(installed.programs.string(), {}));
        EXPECT_EQ(entryText(session.app->view().catalogue(), kKindItem, kSword), "Sword");
        EXPECT_TRUE(isUnder(session.app->settings().path(), config.path()))
            << session.app->settings().path();
        platform::findCommandAction(session.app->frame(), ids::kScriptTraditional)->trigger();
        EXPECT_EQ(readAll(session.app->settings().path()), "[SYSTEM]\nLANGUAGE=1\n");
    }
    // Root could write beside the programs, but an installed copy never does.
    EXPECT_FALSE(fs::exists(beside));

    AppSession again;
    ASSERT_TRUE(again.startIn(installed.programs.string(), {}));
    EXPECT_EQ(again.app->state().textScript, 1);
}

TEST(InstalledSettings, WritableBuildTreeKeepsTheFileBesideTheProgram) {
    const PrivateConfigHome config;
    const TestListFolder tree;
    EXPECT_EQ(settingsFolderFor(tree.root.path()), tree.root.path());
}

// Exit codes of the child, one per step that can fail.
enum ChildResult { kDone = 0, kNoIds = 10, kWrongFolder, kWriteFailed, kReadBack };

TEST(InstalledSettings, FolderTheUserCannotWriteUsesTheUserFolder) {
    const PrivateConfigHome config;
    const TestListFolder tree;  // lists beside the program, as in a build tree
    // An id no account uses; the folders it gets are its own, the program's is not.
    const uid_t user = 54321;
    const gid_t group = 54321;
    fs::permissions(tree.root.path(), fs::perms::owner_all | fs::perms::group_read |
                                          fs::perms::group_exec | fs::perms::others_read |
                                          fs::perms::others_exec);
    ASSERT_EQ(chown(config.dir.path().toUtf8().constData(), user, group), 0);

    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (setresgid(group, group, group) != 0 || setresuid(user, user, user) != 0) _exit(kNoIds);
        const std::string folder = settingsFolderFor(tree.root.path());
        if (folder == tree.root.path() || !isUnder(folder, config.path())) _exit(kWrongFolder);
        const SettingsFile settings(folder);
        if (!settings.writeLanguage(1)) _exit(kWriteFailed);
        AppState state;
        settings.readInto(state);
        _exit(state.textScript == 1 ? kDone : kReadBack);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kDone);
    EXPECT_FALSE(fs::exists(fs::path(tree.root.path()) / "CRVN_EDIT.ini"));
    // The same file, in the user's folder.
    bool found = false;
    for (const auto& entry : fs::recursive_directory_iterator(config.path())) {
        if (entry.path().filename() != "CRVN_EDIT.ini") continue;
        found = true;
        EXPECT_EQ(readAll(entry.path()), "[SYSTEM]\nLANGUAGE=1\n");
    }
    EXPECT_TRUE(found);
}

}  // namespace
