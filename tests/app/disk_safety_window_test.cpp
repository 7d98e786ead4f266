// The window's saves on real files: a save changed on disk by another program,
// a folder that cannot be synced, a file name that is no valid text, the backup
// of the original and its check item, stale temporaries, refused or cut lists.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/app_host.h"
#include "files/safe_write.h"
#include "platform/question_box.h"
#include "res/ids.h"
#include "res/settings_keys.h"
#include "save/save_layout.h"
#include "support/as_user.h"
#include "support/file_helpers.h"
#include "support/save_editor_access.h"

namespace {

using namespace shell_fixture;
using Image = std::vector<unsigned char>;

struct OpenedSave : AppHost {
    platform::QuestionBoxRecorder questions;
    QString path;
    std::string local;
    Image original = smallSave(4);

    explicit OpenedSave(const QString& name = QStringLiteral("game.sav")) {
        EXPECT_TRUE(start());
        path = saveFile(name, original);
        local = path.toStdString();
        chooser.openAnswers << path;
        action(ids::kFileOpen)->trigger();
        EXPECT_EQ(doc().GetPathName(), path);
        boxes.clear();
    }
    void save() { action(ids::kFileSave)->trigger(); }
    Image loaded() { return doc().saveFile().JoinSave(); }
};

TEST(WindowDiskSafety, SaveOverAFileChangedOnDiskAsksFirst) {
    OpenedSave host;
    const Image theirs = smallSave(2);
    ASSERT_TRUE(safeWriteFile(host.local, theirs));  // another program replaces it

    host.questions.answers << platform::Reply::No;
    host.save();
    ASSERT_EQ(host.questions.asked().size(), 1);
    EXPECT_TRUE(host.questions.asked()[0].startsWith(host.path));
    EXPECT_TRUE(host.questions.asked()[0].contains(QString::fromUtf8("已被其他程序修改")));
    EXPECT_TRUE(host.boxes.shown().empty());
    EXPECT_EQ(readFile(host.local), theirs);

    host.questions.answers << platform::Reply::Yes;
    host.save();
    EXPECT_EQ(host.questions.asked().size(), 2);
    EXPECT_EQ(host.boxes.texts(), QStringList{QString::fromUtf8("保存成功")});
    EXPECT_EQ(readFile(host.local), host.loaded());

    // Our own save is what we know now: saving again asks nothing.
    host.save();
    EXPECT_EQ(host.questions.asked().size(), 2);

    // Written in place (same file, new size) counts as changed too.
    {
        std::ofstream out(host.local, std::ios::binary | std::ios::app);
        out << "x";
    }
    host.save();
    EXPECT_EQ(host.questions.asked().size(), 3);
}

TEST(WindowDiskSafety, UnchangedFileIsSavedWithoutAQuestion) {
    OpenedSave host;
    host.save();
    EXPECT_TRUE(host.questions.asked().isEmpty());
    EXPECT_EQ(host.boxes.texts(), QStringList{QString::fromUtf8("保存成功")});
}

// The user may write and enter the folder but not list it: the rename replaces
// the save, the folder sync cannot follow, and the window still says saved.
TEST(WindowDiskSafety, FolderThatCannotBeSyncedStillSaysSaved) {
    AppHost host;
    ASSERT_TRUE(host.start());
    const QString folder = host.files.filePath("locked");
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::string path = (folder + "/game.sav").toStdString();
    writeFile(path, smallSave(4));
    host.chooser.openAnswers << QString::fromStdString(path);
    host.action(ids::kFileOpen)->trigger();
    ASSERT_EQ(host.doc().localPathName(), path);
    host.boxes.clear();
    ASSERT_EQ(SaveEditorAccess::save(host.app->editor()).setHeaderInt(layout::kMoney, 4242), 1);
    const Image edited = host.doc().saveFile().JoinSave();

    ASSERT_EQ(chmod(host.files.path().toStdString().c_str(), 0755), 0);
    ASSERT_EQ(chown(path.c_str(), as_user::kUser, as_user::kUser), 0);
    ASSERT_EQ(chown(folder.toStdString().c_str(), as_user::kUser, as_user::kUser), 0);
    ASSERT_EQ(chmod(folder.toStdString().c_str(), 0300), 0);
    RUN_AS_USER_OR_SKIP(result, as_user::kUser, [&] {
        host.action(ids::kFileSave)->trigger();
        return host.boxes.texts() == QStringList{QString::fromUtf8("保存成功")} ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(readFile(path), edited);
    ASSERT_EQ(chmod(folder.toStdString().c_str(), 0700), 0);
}

// A name that is not valid UTF-8 comes in as bytes and is saved back to the
// very same bytes.
TEST(WindowDiskSafety, FileNameThatIsNoValidTextOpensAndSaves) {
    AppHost host;
    const std::string path = host.files.path().toStdString() +
                             "/\xff\xfe\x80"
                             "bad.sav";
    const Image original = smallSave(4);
    writeFile(path, original);
    StartOptions options;
    options.rawArguments = {path};
    options.programFolder = host.root.path();
    options.userStore = &host.userStore;
    host.started = true;
    ASSERT_TRUE(host.app->InitInstance(options));
    EXPECT_TRUE(host.boxes.shown().empty()) << host.boxes.texts().join('|').toStdString();
    EXPECT_EQ(host.doc().localPathName(), path);
    EXPECT_EQ(host.rows(ids::kSoulList), 4);

    ASSERT_EQ(SaveEditorAccess::save(host.app->editor()).setHeaderInt(layout::kMoney, 99), 1);
    host.action(ids::kFileSave)->trigger();
    EXPECT_EQ(host.boxes.texts(), QStringList{QString::fromUtf8("保存成功")});
    EXPECT_EQ(readFile(path), host.doc().saveFile().JoinSave());
    EXPECT_EQ(readFile(path + ".bak"), original);
    auto names = folderEntries(host.files.path().toStdString());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"\xff\xfe\x80"
                                               "bad.sav",
                                               "\xff\xfe\x80"
                                               "bad.sav.bak"}));
    // QTemporaryDir cannot name them either: they go by their bytes.
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".bak");
}

TEST(WindowDiskSafety, BackupCheckItemIsOnByDefaultAndRemembered) {
    OpenedSave host;
    EXPECT_TRUE(host.checked(ids::kFileKeepBackup));
    ASSERT_EQ(SaveEditorAccess::save(host.app->editor()).setHeaderInt(layout::kMoney, 1), 1);
    host.save();
    host.save();
    EXPECT_EQ(readFile(host.local + ".bak"), host.original);

    host.action(ids::kFileKeepBackup)->trigger();
    EXPECT_FALSE(host.checked(ids::kFileKeepBackup));
    const QString other = host.saveFile("other.sav", host.original);
    host.chooser.saveAnswers << other;
    host.action(ids::kFileSaveAs)->trigger();
    EXPECT_EQ(readFile(other.toStdString()), host.loaded());
    EXPECT_FALSE(std::filesystem::exists(other.toStdString() + ".bak"));

    // The next run reads the choice from the per-user store.
    CHLVT_EditApp next;
    StartOptions options;
    options.programFolder = host.root.path();
    options.userStore = &host.userStore;
    ASSERT_TRUE(next.InitInstance(options));
    EXPECT_FALSE(next.document().keepBackup());
    next.frame().close();
}

// Temporaries of a write that was killed go with the next save in that folder;
// one a running write still holds stays.
TEST(WindowDiskSafety, SaveRemovesOwnStaleTemporariesOnly) {
    OpenedSave host;
    const std::string folder = host.files.path().toStdString();
    writeFile(folder + "/.crvn-stale00000.tmp", Image(10, 1));
    const std::string held = folder + "/.crvn-held000000.tmp";
    writeFile(held, Image(10, 2));
    const int holder = open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    host.save();
    close(holder);
    EXPECT_EQ(host.boxes.texts(), QStringList{QString::fromUtf8("保存成功")});
    EXPECT_FALSE(std::filesystem::exists(folder + "/.crvn-stale00000.tmp"));
    EXPECT_TRUE(std::filesystem::exists(held));
}

TEST(WindowDiskSafety, ListCutAtItsRowLimitIsNamedOnTheStatusLine) {
    AppHost host;
    std::string items = "40 Sword x 0 x 0 x 4\n5 Potion x 0 x 0 x 0\n";
    for (int id = 100; id < 1100; ++id) items += std::to_string(id) + " Thing x 0 x 0 x 4\n";
    const std::string list = host.root.writeList(0, 0, "ItemDataList.dat", items);
    ASSERT_TRUE(host.start());
    const QString path = host.saveFile("game.sav", smallSave(2));
    host.chooser.openAnswers << path;
    host.action(ids::kFileOpen)->trigger();
    EXPECT_TRUE(host.boxes.shown().empty());
    EXPECT_EQ(host.frame().messageText(),
              QString::fromUtf8("数据列表超出行数上限，只读入前 1000 行：") +
                  QString::fromStdString(list));
}

}  // namespace
