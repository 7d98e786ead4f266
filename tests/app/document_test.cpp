// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QThreadPool>

#include "app/app_host.h"
#include "platform/recent_files.h"
#include "res/ids.h"
#include "support/case_printer.h"

namespace {

using case_printer::PrintTo;

using namespace shell_fixture;

// A started host that has already opened a good save. start() must succeed first; then a save
// whose soul list shows three rows is written, and its path is queued as the chooser's answer
// before File Open fires, so the open needs no user input.
struct Opened : AppHost {
    // The path saveFile returned for first.sav; tests compare the document's path and the recent
    // list against it.
    QString path;
    Opened() {
        EXPECT_TRUE(start());
        path = saveFile("first.sav", smallSave(3));
        chooser.openAnswers << path;
        action(ids::kFileOpen)->trigger();
    }
};

TEST(DocumentOpen, ValidSaveShowsNoMessageSetsCaptionStatusAndRows) {
    Opened host;
    EXPECT_TRUE(host.boxes.shown().empty());
    EXPECT_EQ(host.chooser.openCalls, 1);
    // The literal [*] is Qt's window-modified placeholder, which stays in windowTitle(); the
    // status text names the save's type.
    EXPECT_EQ(host.frame().windowTitle(), "first.sav[*] - Corvane");
    EXPECT_EQ(host.frame().messageText(), "Halvet");
    EXPECT_EQ(host.doc().GetPathName(), host.path);
    EXPECT_EQ(host.app->recentFiles().entries(), QStringList{host.path});
    EXPECT_EQ(host.rows(ids::kSoulList), 3);
    // Opening alone leaves the document unmodified.
    EXPECT_FALSE(host.doc().IsModified());
}

// The start stores the opened save's entry only after the window's first paint; it
// must still reach the disk then, not wait for a later change of the list.
TEST(DocumentOpen, TheStartsSaveReachesTheStoredRecentListOnceTheWindowHasPainted) {
    AppHost host;
    const QString path = host.saveFile("start.sav", smallSave(3));
    ASSERT_TRUE(host.start({path}));
    EXPECT_EQ(host.app->recentFiles().entries(), QStringList{path});
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.frame()));
    // Builds a fresh QSettings on each call, so every poll by qWaitFor re-reads user.ini from
    // disk; File1 is the list's first entry.
    const auto stored = [&host] {
        const QSettings disk(host.userDir.filePath("user.ini"), QSettings::IniFormat);
        return disk.value("Recent File List/File1").toString();
    };
    // On a timeout, the message shows the last value read from disk.
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored() == path; })) << stored().toStdString();
}

// The start holds Qt's thread pool to one thread for the window's first paint only:
// once the window has painted, the pool has its size back.
TEST(DocumentOpen, TheStartGivesTheThreadPoolItsSizeBackOnceTheWindowHasPainted) {
    // The global pool is shared by the whole test process, so its size is recorded here and put
    // back at the end.
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int standard = pool.maxThreadCount();
    // A size other than 1, so seeing it again after the paint shows the earlier count came back
    // rather than staying at 1.
    const int before = 6;
    pool.setMaxThreadCount(before);
    AppHost host;
    const QString path = host.saveFile("start.sav", smallSave(3));
    ASSERT_TRUE(host.start({path}));
    EXPECT_EQ(pool.maxThreadCount(), 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.frame()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return pool.maxThreadCount() == before; }))
        << pool.maxThreadCount();
    // Reached only when both ASSERTs pass, because a failed ASSERT returns from the test early; a
    // failed EXPECT does not.
    pool.setMaxThreadCount(standard);
}

struct BadFile {
    // Becomes the test name's suffix through the name generator at the end of the instantiation.
    const char* name;
    // Makes the file to open; answers its path.
    QString (*make)(AppHost&);
    // The reason under the box's text.
    const char* detail;
};

class DocumentRefusedOpen : public ::testing::TestWithParam<BadFile> {};

TEST_P(DocumentRefusedOpen, ShowsPathThenMessageAndChangesNothing) {
    Opened host;
    // Kept to prove that the refused open leaves the loaded equipment untouched.
    const CItem firstItem = host.doc().saveFile().equipList().ListAt(0).get();
    // Cleared so that only the box from the refused open is counted.
    host.boxes.clear();
    const QString bad = GetParam().make(host);
    host.chooser.openAnswers << bad;
    host.action(ids::kFileOpen)->trigger();

    // The bad path and the type-error message are joined with no separator between them.
    EXPECT_EQ(host.boxes.texts(), QStringList{bad + "文件类型错误"});
    ASSERT_EQ(host.boxes.shown().size(), 1u);
    // The detail is a UTF-8 literal, so it is converted before it is compared with the QString.
    EXPECT_EQ(host.boxes.shown().front().detail, QString::fromUtf8(GetParam().detail));
    EXPECT_EQ(host.boxes.shown().front().caption, "Corvane");
    // Everything from first.sav stays in place: title, path, rows, the first item, a cell's text,
    // and a recent list that never gains the refused path.
    EXPECT_EQ(host.frame().windowTitle(), "first.sav[*] - Corvane");
    EXPECT_EQ(host.doc().GetPathName(), host.path);
    EXPECT_EQ(host.rows(ids::kSoulList), 3);
    EXPECT_EQ(host.rows(ids::kItemList), 2);
    EXPECT_EQ(host.doc().saveFile().equipList().ListAt(0).get(), firstItem);
    EXPECT_EQ(host.view().listById(ids::kItemList)->cellText(0, 4), "Str10");
    EXPECT_EQ(host.app->recentFiles().entries(), QStringList{host.path});
}

// Each case trips a different check: a 100-byte file against the 66624-byte minimum, an empty
// file, a folder, a path under /dev/null whose OS error is ENOTDIR, a probe of 201, a table
// running past the end, a negative count and a header tail running past the end.
INSTANTIATE_TEST_SUITE_P(
    Files, DocumentRefusedOpen,
    ::testing::Values(
        BadFile{
            "HundredBytes",
            [](AppHost& h) { return h.saveFile("short.sav", std::vector<unsigned char>(100, 7)); },
            "文件只有 100 字节，存档至少有 66624 字节"},
        BadFile{"Empty", [](AppHost& h) { return h.saveFile("empty.sav", {}); }, "文件是空的"},
        BadFile{"Folder", [](AppHost& h) { return h.files.path(); }, "这是一个文件夹"},
        BadFile{"Unreadable", [](AppHost&) { return QString("/dev/null/no.sav"); },
                "Not a directory"},
        BadFile{
            "ProbeAbove200",
            [](AppHost& h) { return h.saveFile("probe.sav", SaveBuilder().probe(201).build()); },
            "类型探测值大于 200，不是已知类型的存档"},
        BadFile{"TablesPastEnd",
                [](AppHost& h) {
                    // Writes one million into table 4's count word, so the records it claims run
                    // beyond the file.
                    return h.saveFile("tables.sav",
                                      SaveBuilder().rawTableCount(4, 1000000).build());
                },
                "表 4（1000000 条记录）超出了文件末尾"},
        BadFile{"NegativeCount",
                [](AppHost& h) {
                    return h.saveFile("negative.sav", SaveBuilder().rawTableCount(1, -3).build());
                },
                "表 1 的记录数 -3 为负数"},
        BadFile{"TailPastEnd",
                [](AppHost& h) {
                    // The header claims 5000 tail words, more than the file holds.
                    return h.saveFile("tail.sav", SaveBuilder().rawTailWordCount(5000).build());
                },
                "文件头的 5000 个尾部字超出了文件末尾"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DocumentOpen, SecondOpenGivesEveryListTheSecondSavesRows) {
    Opened host;
    // The chosen page must survive the reopen.
    host.view().setCurrentIndex(3);
    SaveBuilder second;
    // Seven soul entries, built from kFrost and the loop index.
    for (int i = 0; i < 7; ++i) second.soul({kFrost, i});
    host.chooser.openAnswers << host.saveFile("second.sav", second.build());
    host.action(ids::kFileOpen)->trigger();
    EXPECT_EQ(host.rows(ids::kSoulList), 7);
    // Every list is refilled from the second save, so the equipment rows of first.sav are gone.
    EXPECT_EQ(host.rows(ids::kItemList), 0);
    EXPECT_EQ(host.rows(ids::kConsumableList), 2);
    EXPECT_EQ(host.view().currentIndex(), 3);
    EXPECT_EQ(host.frame().windowTitle(), "second.sav[*] - Corvane");
}

// A document with a path saves straight to it, with no chooser suggestion, and an unedited open
// and save gives back the same bytes.
TEST(DocumentSave, SaveAfterOpenWritesTheSameBytesWithoutAsking) {
    Opened host;
    const auto before = readFile(host.path.toStdString());
    host.action(ids::kFileSave)->trigger();
    EXPECT_EQ(host.boxes.texts(), QStringList{"保存成功"});
    EXPECT_TRUE(host.chooser.saveSuggestions.isEmpty());
    EXPECT_EQ(readFile(host.path.toStdString()), before);
}

// With nothing opened, Save asks once for a path, but the write fails, no file is made and the
// title stays untitled.
TEST(DocumentSave, SaveBeforeAnyOpenAsksThenFailsWithoutAFile) {
    AppHost host;
    ASSERT_TRUE(host.start());
    const QString target = host.files.filePath("new.sav");
    host.chooser.saveAnswers << target;
    host.action(ids::kFileSave)->trigger();
    EXPECT_EQ(host.chooser.saveSuggestions.size(), 1);
    EXPECT_EQ(host.boxes.texts(), QStringList{"保存失败"});
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(host.frame().windowTitle(), "无标题[*] - Corvane");
}

// Save As suggests the current path; the document, title and recent list then all move to the
// target.
TEST(DocumentSave, SaveAsWritesTheNewPathAndTakesIt) {
    Opened host;
    const QString target = host.files.filePath("copy.sav");
    host.chooser.saveAnswers << target;
    host.action(ids::kFileSaveAs)->trigger();
    EXPECT_EQ(host.chooser.saveSuggestions, QStringList{host.path});
    EXPECT_EQ(host.boxes.texts(), QStringList{"保存成功"});
    EXPECT_EQ(readFile(target.toStdString()), readFile(host.path.toStdString()));
    EXPECT_EQ(host.frame().windowTitle(), "copy.sav[*] - Corvane");
    EXPECT_EQ(host.doc().GetPathName(), target);
    EXPECT_EQ(host.app->recentFiles().entries().front(), target);
}

TEST(DocumentSave, CancelledSaveAsAndFailedWriteLeaveTheTarget) {
    Opened host;
    // With no queued answer the chooser counts as cancelled, so no box is shown.
    host.action(ids::kFileSaveAs)->trigger();  // no answer: cancelled
    EXPECT_TRUE(host.boxes.shown().empty());
    // A file under /dev/null cannot be created, so the write fails and the document keeps
    // first.sav.
    host.chooser.saveAnswers << "/dev/null/no.sav";
    host.action(ids::kFileSaveAs)->trigger();
    EXPECT_EQ(host.boxes.texts(), QStringList{"保存失败"});
    EXPECT_EQ(host.doc().GetPathName(), host.path);
    EXPECT_EQ(host.frame().windowTitle(), "first.sav[*] - Corvane");
}

TEST(DocumentNew, KeepsTheSaveAndThePathForTheNextSave) {
    Opened host;
    // The frame must be active for the Ctrl+N key click to reach its shortcut.
    host.frame().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.frame()));
    QTest::keyClick(&host.frame(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(host.frame().windowTitle(), "无标题[*] - Corvane");
    // New clears the title but keeps the loaded rows.
    EXPECT_EQ(host.rows(ids::kSoulList), 3);
    // The kept path lets Save write to first.sav without asking, and the title returns.
    host.action(ids::kFileSave)->trigger();
    EXPECT_EQ(host.boxes.texts(), QStringList{"保存成功"});
    EXPECT_TRUE(host.chooser.saveSuggestions.isEmpty());
    EXPECT_EQ(host.frame().windowTitle(), "first.sav[*] - Corvane");
}

TEST(DocumentRecent, EntriesOpenAndAFailingOneIsDropped) {
    Opened host;
    const QString second = host.saveFile("second.sav", smallSave(5));
    host.chooser.openAnswers << second;
    host.action(ids::kFileOpen)->trigger();
    // The list is most recent first: second.sav, then first.sav.
    ASSERT_EQ(host.app->recentFiles().entries(), (QStringList{second, host.path}));

    // Command ids count from kFileMruFirst, so adding 1 opens the second entry, first.sav, which
    // then moves to the front.
    platform::dispatchCommand(host.frame(), ids::kFileMruFirst + 1);
    EXPECT_EQ(host.doc().GetPathName(), host.path);
    EXPECT_EQ(host.rows(ids::kSoulList), 3);
    EXPECT_EQ(host.app->recentFiles().entries().front(), host.path);

    QFile::remove(second);
    // second.sav is now the second entry; with its file removed, the open fails with the
    // type-error box and drops the entry.
    platform::dispatchCommand(host.frame(), ids::kFileMruFirst + 1);
    EXPECT_EQ(host.boxes.texts(), QStringList{second + "文件类型错误"});
    EXPECT_EQ(host.app->recentFiles().entries(), QStringList{host.path});

    // The list lives in the per-user store and comes back at the next start.
    platform::RecentFiles stored(host.userStore);
    EXPECT_EQ(stored.entries(), QStringList{host.path});
}

}  // namespace
