// Saves that fail for real, driven through the window's save commands: in every
// case the window says "保存失败", the file on disk keeps every byte and no
// temporary file is left beside it. Tests run as root, so the failures come from
// the filesystem itself (read-only bind mount, a full tmpfs, an immutable file)
// or from an injected writer, never from file modes.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "app/app_host.h"
#include "res/ids.h"
#include "support/file_helpers.h"
#include "support/save_editor_access.h"

namespace {

using namespace shell_fixture;

// A folder of the test's own with the opened save in it, optionally a mount of
// its own; unmounted and removed at the end.
struct SaveFolder : AppHost {
    QString folder;
    QString path;
    std::vector<unsigned char> original;
    bool mounted = false;

    explicit SaveFolder(const std::function<bool(const std::string&)>& prepare = {}) {
        EXPECT_TRUE(start());
        folder = files.filePath("target");
        QDir().mkpath(folder);
        if (prepare) mounted = prepare(folder.toStdString());
        original = smallSave(4);
        path = folder + "/game.sav";
        writeFile(path.toStdString(), original);
        chooser.openAnswers << path;
        action(ids::kFileOpen)->trigger();
        EXPECT_EQ(doc().GetPathName(), path);
        boxes.clear();
    }
    ~SaveFolder() {
        std::error_code ignored;
        std::filesystem::permissions(folder.toStdString(), std::filesystem::perms::all, ignored);
        if (mounted) umount2(folder.toStdString().c_str(), MNT_DETACH);
    }

    // A file the window sees as not writable makes Save ask for a name first; the
    // user keeps the same one.
    void saveOverReadOnly() {
        chooser.saveAnswers << path;
        action(ids::kFileSave)->trigger();
        EXPECT_EQ(chooser.saveSuggestions.size(), 1);
    }

    void expectFailedAndUntouched() {
        EXPECT_EQ(boxes.texts(), QStringList{"保存失败"});
        EXPECT_EQ(readBytes(path.toStdString()), original);
        EXPECT_EQ(folderEntries(folder.toStdString()), std::vector<std::string>{"game.sav"});
    }
};

bool mountTmpfs(const std::string& folder, const char* options) {
    return mount("tmpfs", folder.c_str(), "tmpfs", 0, options) == 0;
}

// Reports why a mount cannot be made here instead of passing without the failure.
#define REQUIRE_MOUNTED(host) \
    if (!(host).mounted) GTEST_SKIP() << "cannot mount here: " << std::strerror(errno)

TEST(SaveFailure, FolderOnAReadOnlyMount) {
    SaveFolder host;
    // Bind the folder onto itself, then make that bind read-only: even root
    // cannot create the temporary file in it.
    const std::string folder = host.folder.toStdString();
    host.mounted =
        mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
        mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    REQUIRE_MOUNTED(host);
    host.saveOverReadOnly();
    host.expectFailedAndUntouched();
    EXPECT_EQ(host.boxes.shown().front().kind, platform::BoxKind::Error);
    EXPECT_TRUE(host.boxes.shown().front().detail.contains(QString::fromUtf8("文件系统只读")));
}

TEST(SaveFailure, DiskFullOnASmallTmpfs) {
    // Room for the save but not for a second copy of it.
    SaveFolder host([](const std::string& folder) { return mountTmpfs(folder, "size=100k"); });
    REQUIRE_MOUNTED(host);
    ASSERT_GT(host.original.size(), 50u * 1024);
    host.action(ids::kFileSave)->trigger();
    host.expectFailedAndUntouched();
    EXPECT_TRUE(host.boxes.shown().front().detail.contains(QString::fromUtf8("磁盘已满")));
}

TEST(SaveFailure, TargetImmutable) {
    SaveFolder host;
    const std::string target = host.path.toStdString();
    if (std::system(("chattr +i '" + target + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "chattr +i is not available on this filesystem";
    host.saveOverReadOnly();
    std::system(("chattr -i '" + target + "'").c_str());
    host.expectFailedAndUntouched();
}

struct WriterCase {
    const char* name;
    std::size_t acceptBytes;  // accepted in all before the failure
    int error;
};

void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

class SaveFailureWriter : public testing::TestWithParam<WriterCase> {};

TEST_P(SaveFailureWriter, HalfWayFailureShowsTheMessageAndKeepsTheFile) {
    SaveFolder host;
    std::size_t written = 0;
    const WriterCase c = GetParam();
    SaveEditorAccess::save(host.app->editor())
        .setRawWriter([&written, c](int fd, const void* data, std::size_t size) -> ssize_t {
            if (written >= c.acceptBytes) {
                errno = c.error;
                return -1;
            }
            const std::size_t n = std::min(size, c.acceptBytes - written);
            const ssize_t done = ::write(fd, data, n);
            if (done > 0) written += static_cast<std::size_t>(done);
            return done;
        });
    host.action(ids::kFileSave)->trigger();
    host.expectFailedAndUntouched();
    EXPECT_GT(written, 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFailureWriter,
                         testing::Values(WriterCase{"NoSpaceHalfWay", 30000, ENOSPC},
                                         WriterCase{"IoErrorAfterOneByte", 1, EIO},
                                         WriterCase{"QuotaNearTheEnd", 66000, EDQUOT}),
                         [](const auto& info) { return std::string(info.param.name); });

// The status line after a failed save: the reason for a while, or nothing when the
// failure has no reason to give (a document without a save); then the idle text again.
bool becomesIdle(AppHost& host) {
    const QString idle = QString::fromUtf8("就绪");
    QElapsedTimer clock;
    clock.start();
    while (host.frame().messageText() != idle && clock.elapsed() < 20000) QTest::qWait(20);
    return host.frame().messageText() == idle;
}

TEST(SaveFailure, StatusLineNamesTheReasonThenIsIdleAgain) {
    SaveFolder host;
    SaveEditorAccess::save(host.app->editor())
        .setRawWriter([](int, const void*, std::size_t) -> ssize_t {
            errno = EIO;
            return -1;
        });
    host.action(ids::kFileSave)->trigger();
    host.expectFailedAndUntouched();
    const QString shown = host.frame().messageText();
    EXPECT_TRUE(shown.startsWith(QString::fromUtf8("保存失败："))) << shown.toStdString();
    EXPECT_GT(shown.size(), QString::fromUtf8("保存失败：").size()) << "with its reason";
    EXPECT_TRUE(becomesIdle(host)) << host.frame().messageText().toStdString();
}

TEST(SaveFailure, WithoutAReasonTheStatusLineSaysNothingOfOne) {
    AppHost host;
    ASSERT_TRUE(host.start());
    host.action(ids::kFileNew)->trigger();
    const QString target = host.files.filePath("empty.sav");
    host.chooser.saveAnswers << target;
    host.action(ids::kFileSaveAs)->trigger();
    EXPECT_EQ(host.boxes.texts(), QStringList{"保存失败"});
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(host.frame().messageText().startsWith(QString::fromUtf8("保存失败")))
        << host.frame().messageText().toStdString();
    EXPECT_TRUE(becomesIdle(host));
}

TEST(SaveFailure, SaveAsOntoAFolder) {
    SaveFolder host;
    const QString target = host.folder + "/sub";
    QDir().mkpath(target);
    host.chooser.saveAnswers << target;
    host.action(ids::kFileSaveAs)->trigger();
    EXPECT_EQ(host.boxes.texts(), QStringList{"保存失败"});
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_TRUE(QDir(target).isEmpty());
    EXPECT_EQ(host.doc().GetPathName(), host.path);
    EXPECT_EQ(readBytes(host.path.toStdString()), host.original);
}

TEST(SaveFailure, SaveAsUnderAFileIsRefused) {
    SaveFolder host;
    host.chooser.saveAnswers << host.path + "/inside.sav";  // a path under a file
    host.action(ids::kFileSaveAs)->trigger();
    host.expectFailedAndUntouched();
    EXPECT_EQ(host.doc().GetPathName(), host.path);
}

}  // namespace
