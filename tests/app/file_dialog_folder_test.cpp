// SPDX-License-Identifier: GPL-3.0-or-later
// Where the open and save dialogs start: the current save's folder, else the folder
// last chosen in one (also at the next start), else the home folder; never the
// program's folder, which the program makes the current one.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

#include "app/app_host.h"
#include "platform/on_screen.h"
#include "res/ids.h"
#include "res/settings_keys.h"

namespace {

using namespace shell_fixture;

struct FolderCase {
    const char* name;
    // What happened before the dialog: nothing, a file opened from a folder, a
    // folder chosen in an earlier run, or a chosen folder that is gone since.
    enum class Before { Nothing, OpenedSave, ChosenLastRun, ChosenFolderGone } before;
};

class DialogFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DialogFolder, OpenAndSaveAsStartWhereTheUserWorks) {
    AppHost host;
    const QString saves = host.files.filePath("saves");
    ASSERT_TRUE(QDir().mkpath(saves));
    const QString save = saves + "/game.sav";
    writeFile(save.toStdString(), smallSave());
    using Before = FolderCase::Before;
    const Before before = GetParam().before;
    if (before == Before::ChosenLastRun) host.userStore.setValue(settings::kLastFolderKey, saves);
    if (before == Before::ChosenFolderGone)
        host.userStore.setValue(settings::kLastFolderKey, host.files.filePath("gone"));
    ASSERT_TRUE(host.start());
    if (before == Before::OpenedSave) {
        host.chooser.openAnswers << save;
        host.action(ids::kFileOpen)->trigger();
        ASSERT_EQ(host.doc().GetPathName(), save);
    }

    const bool somewhere = before == Before::OpenedSave || before == Before::ChosenLastRun;
    const QString expected = somewhere ? saves : QDir::homePath();
    host.chooser.openFolders.clear();
    host.action(ids::kFileOpen)->trigger();
    EXPECT_EQ(host.chooser.openFolders, QStringList{expected});
    host.action(ids::kFileSaveAs)->trigger();
    ASSERT_EQ(host.chooser.saveSuggestions.size(), 1);
    const QString suggested = host.chooser.saveSuggestions.front();
    EXPECT_EQ(suggested, before == Before::OpenedSave ? save : expected + "/");
    EXPECT_FALSE(suggested.contains("HLVT_Edit"));
    for (const QString& folder : host.chooser.openFolders + host.chooser.saveSuggestions)
        EXPECT_FALSE(folder.startsWith(QString::fromStdString(host.root.path())))
            << folder.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Starts, DialogFolder,
    ::testing::Values(FolderCase{"FreshStart", FolderCase::Before::Nothing},
                      FolderCase{"AfterAnOpen", FolderCase::Before::OpenedSave},
                      FolderCase{"FolderOfTheLastRun", FolderCase::Before::ChosenLastRun},
                      FolderCase{"LastFolderGone", FolderCase::Before::ChosenFolderGone}),
    [](const auto& info) { return std::string(info.param.name); });

// A file chosen in the dialog is remembered even when its open is refused.
TEST(DialogFolderMemory, TheFolderOfARefusedFileIsTheNextStart) {
    AppHost host;
    ASSERT_TRUE(host.start());
    const QString bad = host.saveFile("short.sav", std::vector<unsigned char>(10, 1));
    host.chooser.openAnswers << bad;
    host.action(ids::kFileOpen)->trigger();
    ASSERT_EQ(host.boxes.shown().size(), 1u);
    host.action(ids::kFileOpen)->trigger();
    EXPECT_EQ(host.chooser.openFolders.back(), host.files.path());
}

// The real dialogs are given the folder and the suggested name.
TEST(DialogFolderOnScreen, TheToolkitDialogsShowTheFolderGiven) {
    QTemporaryDir folder;
    QString shownFolder;
    QString shownName;
    const auto look = [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownFolder = dialog->directory().absolutePath();
        const QStringList selected = dialog->selectedFiles();
        shownName = selected.isEmpty() ? QString() : QFileInfo(selected.front()).fileName();
        dialog->reject();
    };
    QTimer::singleShot(0, look);
    EXPECT_TRUE(platform::on_screen::openPath(nullptr, folder.path()).isEmpty());
    EXPECT_EQ(shownFolder, folder.path());

    QTimer::singleShot(0, look);
    EXPECT_TRUE(platform::on_screen::savePath(nullptr, folder.filePath("slot.sav")).isEmpty());
    EXPECT_EQ(shownFolder, folder.path());
    EXPECT_EQ(shownName, "slot.sav");
}

}  // namespace
