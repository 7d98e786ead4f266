// SPDX-License-Identifier: GPL-3.0-or-later
// The window's saves on real files: a save changed on disk by another program,
// a folder that cannot be synced, a file name that is no valid text, the backup
// of the original and its check item, stale temporaries, refused or cut lists.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/app_host.h"
#include "files/safe_write.h"
#include "platform/question_box.h"
#include "platform/user_stand_in.h"
#include "res/ids.h"
#include "res/settings_keys.h"
#include "save/save_layout.h"
#include "support/as_user.h"
#include "support/file_helpers.h"
#include "support/lock_holder.h"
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

// "lnk/../g.sav" is the file the kernel opens there, real/g.sav, both on the
// command line (against the starting folder) and from the file dialogs.
TEST(WindowDiskSafety, DotDotAfterALinkNamesTheFileTheKernelOpens) {
    AppHost host;
    const std::string base = host.files.path().toStdString();
    std::filesystem::create_directories(base + "/real/sub");
    std::filesystem::create_directories(base + "/w");
    std::filesystem::create_symlink("../real/sub", base + "/w/lnk");
    const Image real = smallSave(3);
    writeFile(base + "/real/g.sav", real);
    ASSERT_TRUE(host.start({QStringLiteral("lnk/../g.sav")}, QString::fromStdString(base + "/w")));
    EXPECT_TRUE(host.boxes.shown().empty()) << host.boxes.texts().join('|').toStdString();
    EXPECT_EQ(host.doc().localPathName(), base + "/w/lnk/../g.sav");
    EXPECT_EQ(host.rows(ids::kSoulList), 3);

    ASSERT_TRUE(host.app->editor().setHeaderWord(layout::kMoney, 31).isDone());
    host.action(ids::kFileSave)->trigger();
    EXPECT_EQ(host.boxes.texts(), QStringList{QString::fromUtf8("保存成功")});
    EXPECT_EQ(readFile(base + "/real/g.sav"), host.doc().saveFile().JoinSave());
    EXPECT_FALSE(std::filesystem::exists(base + "/w/g.sav"));

    host.chooser.saveAnswers << QString::fromStdString(base + "/w/lnk/../copy.sav");
    host.action(ids::kFileSaveAs)->trigger();
    EXPECT_EQ(readFile(base + "/real/copy.sav"), host.doc().saveFile().JoinSave());
    EXPECT_FALSE(std::filesystem::exists(base + "/w/copy.sav"));

    host.chooser.openAnswers << QString::fromStdString(base + "/w/lnk/../g.sav");
    host.action(ids::kFileOpen)->trigger();
    EXPECT_EQ(host.doc().localPathName(), base + "/w/lnk/../g.sav");
}

// Answers the box shown while another program holds the save's lock.
struct LockBoxAnswer : platform::UserStandIn {
    std::function<bool(const platform::LockWait&)> answer;
    QStringList shown;
    bool waitForLock(const platform::LockWait& wait) override {
        shown << wait.text;
        return answer(wait);
    }
};

// Another process holds the lock (as `flock -x game.sav sleep` would): Save never
// blocks in the kernel; the box says so; Cancel writes nothing and keeps the
// edits, and once the lock is free the save goes on.
TEST(WindowDiskSafety, SaveWhileAnotherProgramHoldsTheLockWaitsInABox) {
    OpenedSave host;
    ASSERT_TRUE(host.app->editor().setHeaderWord(layout::kMoney, 4243).isDone());
    LockHolder holder(host.local);
    ASSERT_TRUE(holder.held());
    LockBoxAnswer box;
    box.answer = [](const platform::LockWait&) { return false; };  // Cancel
    host.save();
    ASSERT_EQ(box.shown.size(), 1);
    EXPECT_TRUE(box.shown[0].startsWith(host.path));
    EXPECT_TRUE(box.shown[0].contains(QString::fromUtf8("另一个程序正在写入此存档")));
    EXPECT_TRUE(host.boxes.shown().empty());
    EXPECT_TRUE(host.doc().IsModified());
    EXPECT_EQ(readFile(host.local), host.original);

    box.answer = [&](const platform::LockWait& wait) {
        if (wait.tryNow()) return false;  // still held: the box must go on waiting
        holder.release();
        return wait.tryNow();
    };
    host.save();
    EXPECT_EQ(box.shown.size(), 2);
    EXPECT_EQ(host.boxes.texts(), QStringList{QString::fromUtf8("保存成功")});
    EXPECT_FALSE(host.doc().IsModified());
    EXPECT_EQ(readFile(host.local), host.loaded());
}

// The real box: it shows while the lock is held, Cancel (a real click) ends it,
// and it closes by itself once the other program lets go.
TEST(WindowDiskSafety, LockBoxOnTheScreenCancelsOrClosesItselfWhenTheLockIsFree) {
    OpenedSave host;
    ASSERT_TRUE(host.app->editor().setHeaderWord(layout::kMoney, 4244).isDone());
    LockHolder holder(host.local);
    const auto whenShown = [](const std::function<void(QMessageBox&)>& act) {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            poll->stop();
            poll->deleteLater();
            act(*box);
        });
        poll->start(20);
    };
    QString seen;
    whenShown([&](QMessageBox& box) {
        seen = box.text();
        QTest::mouseClick(box.button(QMessageBox::Cancel), Qt::LeftButton);
    });
    host.save();
    EXPECT_TRUE(seen.contains(QString::fromUtf8("另一个程序正在写入此存档")));
    EXPECT_TRUE(host.boxes.shown().empty());
    EXPECT_EQ(readFile(host.local), host.original);
    EXPECT_TRUE(host.doc().IsModified());

    whenShown([&](QMessageBox&) { holder.release(); });
    host.save();
    EXPECT_EQ(host.boxes.texts(), QStringList{QString::fromUtf8("保存成功")});
    EXPECT_EQ(readFile(host.local), host.loaded());
}

// What a save did without being asked is said under "保存成功".
TEST(WindowDiskSafety, HardLinksAndATakenBackupNameAreSaidWithTheResult) {
    OpenedSave host;
    const std::string other = host.local + ".other";
    ASSERT_EQ(link(host.local.c_str(), other.c_str()), 0);
    std::filesystem::create_directory(host.local + ".bak");
    host.save();
    EXPECT_TRUE(host.questions.asked().isEmpty());
    ASSERT_EQ(host.boxes.texts(), QStringList{QString::fromUtf8("保存成功")});
    const QString detail = host.boxes.shown()[0].detail;
    EXPECT_TRUE(detail.contains(QString::fromUtf8("该文件另有 1 个硬链接名称")))
        << detail.toStdString();
    EXPECT_TRUE(detail.contains(QString::fromUtf8("未保留备份：") + host.path +
                                QString::fromUtf8(".bak 是一个文件夹")))
        << detail.toStdString();
    EXPECT_EQ(readFile(other), host.original);
    EXPECT_TRUE(std::filesystem::is_directory(host.local + ".bak"));
}

}  // namespace
