// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QScreen>

#include "app/app_host.h"
#include "catalogue/program_folder.h"
#include "res/ids.h"
#include "res/settings_keys.h"
#include "res/shell_texts.h"

namespace {

using namespace shell_fixture;

TEST(AppStart, WithoutSettingsFileStartsSimplifiedAutomaticAndUntitled) {
    AppHost host;
    // The current folder is moved away first, so the check below can show that start-up made the
    // program folder current.
    QDir::setCurrent(host.files.path());
    ASSERT_TRUE(host.start());
    EXPECT_EQ(host.app->state().textScript, 0);
    EXPECT_EQ(host.app->state().currentVariant, 0);
    // With no settings file the save type starts at -1, which checks the automatic item.
    EXPECT_EQ(host.app->state().saveTypeSetting, -1);
    EXPECT_TRUE(host.checked(ids::kScriptSimplified));
    EXPECT_FALSE(host.checked(ids::kScriptTraditional));
    EXPECT_TRUE(host.checked(ids::kSaveTypeAuto));
    EXPECT_FALSE(host.checked(ids::kSaveTypeHalvet));
    EXPECT_FALSE(host.checked(ids::kSaveTypeOstrel));
    // The program folder start-up was given stays current: loading the lists moves
    // nowhere.
    EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(),
              QFileInfo(QString::fromStdString(host.root.path())).canonicalFilePath());
    // [*] is Qt's place in the title for the modified mark. An untitled, unmodified document shows
    // none.
    EXPECT_EQ(host.frame().windowTitle(), "无标题[*] - Corvane");
    EXPECT_EQ(host.frame().messageText(), "就绪");
    EXPECT_TRUE(host.frame().isVisible());
    EXPECT_EQ(host.frame().centralWidget(), &host.view());
    EXPECT_EQ(host.view().currentIndex(), 0);
    EXPECT_EQ(host.rows(ids::kItemList), 0);
    EXPECT_TRUE(host.boxes.shown().empty());
}

// Without a kept geometry the first window is the template's size where the screen has
// room for it and no larger than the screen's free area otherwise (a scale of 2 doubles
// the template); a kept geometry is taken as it was kept.
TEST(AppStart, TheFirstWindowFitsTheScreen) {
    // The geometry is kept from the first host, which is destroyed at the end of the block before
    // the second host starts.
    QByteArray kept;
    const QSize keptSize(600, 420);
    {
        AppHost host;
        ASSERT_TRUE(host.start());
        const QSize room =
            host.frame().screen()->availableGeometry().size() -
            QSize(shell_values::kFrameDecorationWidth, shell_values::kFrameDecorationHeight);
        const QSize first(shell_values::kFrameWidth, shell_values::kFrameHeight);
        // The fitting rule is tested only where the screen cannot hold the first size, so that
        // boundedTo really clips.
        ASSERT_FALSE(room.width() >= first.width() && room.height() >= first.height())
            << "the test screen must be smaller than the first size";
        EXPECT_EQ(host.frame().size(), first.boundedTo(room));
        host.frame().resize(keptSize);
        kept = host.frame().saveGeometry();
    }
    AppHost again;
    // The kept geometry is put in the user store before start, where start-up reads it.
    again.userStore.setValue(settings::kWindowGeometryKey, kept);
    ASSERT_TRUE(again.start());
    EXPECT_EQ(again.frame().size(), keptSize);
}

TEST(AppStart, SettingsFileGivesScriptAndVariant) {
    AppHost host;
    host.writeSettings("[SYSTEM]\nLANGUAGE=1\nGAME=1\n");
    ASSERT_TRUE(host.start());
    EXPECT_TRUE(host.checked(ids::kScriptTraditional));
    EXPECT_FALSE(host.checked(ids::kScriptSimplified));
    EXPECT_TRUE(host.checked(ids::kSaveTypeAuto));
    // GAME=1 loads the catalogue of variant 1 while the save type stays automatic.
    EXPECT_EQ(host.view().catalogue().loadedVariant(), 1);
    EXPECT_EQ(host.view().tabText(0), "基本參數");
}

TEST(AppStart, LanguageTwoChecksNeitherScript) {
    AppHost host;
    host.writeSettings("[SYSTEM]\nLANGUAGE=2\n");
    ASSERT_TRUE(host.start());
    // LANGUAGE=2 is kept as it is, matching neither script command.
    EXPECT_FALSE(host.checked(ids::kScriptTraditional));
    EXPECT_FALSE(host.checked(ids::kScriptSimplified));
}

TEST(AppStart, MenuCommandsChangeStateAndTheNextStartReadsTheScript) {
    {
        AppHost host;
        ASSERT_TRUE(host.start());
        host.action(ids::kScriptTraditional)->trigger();
        EXPECT_EQ(host.app->state().textScript, 1);
        EXPECT_TRUE(host.checked(ids::kScriptTraditional));
        EXPECT_EQ(host.view().tabText(0), "基本參數") << "built texts follow the script at once";

        host.action(ids::kSaveTypeOstrel)->trigger();
        EXPECT_TRUE(host.checked(ids::kSaveTypeOstrel));
        EXPECT_FALSE(host.checked(ids::kSaveTypeAuto));
        EXPECT_EQ(host.app->state().currentVariant, 1);
        host.action(ids::kSaveTypeAuto)->trigger();
        EXPECT_TRUE(host.checked(ids::kSaveTypeAuto));
        // Returning to automatic keeps the variant chosen last.
        EXPECT_EQ(host.app->state().currentVariant, 1);

        // A file the probe calls Halvet opens as Ostrel once Ostrel is chosen, and a
        // warning says the probe disagrees.
        host.action(ids::kSaveTypeOstrel)->trigger();
        host.chooser.openAnswers << host.saveFile("h.sav", SaveBuilder(layout::kOstrel).build());
        host.action(ids::kFileOpen)->trigger();
        ASSERT_EQ(host.boxes.shown().size(), 1u);
        EXPECT_EQ(host.boxes.shown().front().kind, platform::BoxKind::Warning);
        // The opened save is shown under the chosen variant's name, after a single warning box.
        EXPECT_EQ(host.frame().messageText(), "Ostrel");

        std::ifstream ini(host.root.path() + "/CRVN_EDIT.ini");
        const std::string text{std::istreambuf_iterator<char>(ini), {}};
        EXPECT_NE(text.find("LANGUAGE=1"), std::string::npos);
        // The variant chosen through the menu stays in memory only; the file gains LANGUAGE and
        // nothing else.
        EXPECT_EQ(text.find("GAME"), std::string::npos) << "GAME is never written";

        AppHost next;
        // A fresh program folder is given the written text, so only what was saved carries over to
        // the next start.
        next.writeSettings(text);
        ASSERT_TRUE(next.start());
        EXPECT_TRUE(next.checked(ids::kScriptTraditional));
        EXPECT_TRUE(next.checked(ids::kSaveTypeAuto));
    }
}

TEST(AppStart, CommandLineFileIsTakenAgainstTheStartingFolder) {
    AppHost host;
    host.saveFile("start.sav", smallSave(3));
    // A relative name on the command line is resolved against the starting folder passed in, not
    // the current folder.
    ASSERT_TRUE(host.start({"start.sav"}, host.files.path()));
    EXPECT_TRUE(host.boxes.shown().empty());
    EXPECT_EQ(host.doc().GetPathName(), host.files.filePath("start.sav"));
    EXPECT_EQ(host.frame().windowTitle(), "start.sav[*] - Corvane");
    EXPECT_EQ(host.rows(ids::kSoulList), 3);
    EXPECT_EQ(host.rows(ids::kItemList), 2);
    EXPECT_EQ(host.view().listById(ids::kItemList)->cellText(0, 4), "Str10")
        << "the catalogue was reachable for the parse";
}

TEST(AppStart, RefusedCommandLineFileEndsTheStartAfterItsMessage) {
    AppHost host;
    // One hundred bytes is refused as a save. The start answers false after showing the path
    // followed by the error text.
    const QString path = host.saveFile("short.sav", std::vector<unsigned char>(100, 1));
    EXPECT_FALSE(host.start({"short.sav"}, host.files.path()));
    EXPECT_EQ(host.boxes.texts(), QStringList{path + "文件类型错误"});
}

TEST(AppStart, CommandLineOstrelSaveLoadsTheOstrelCatalogue) {
    AppHost host;
    host.saveFile("o.sav", SaveBuilder(layout::kOstrel).probe(150).build());
    // An absolute path needs no starting folder. The variant and the catalogue follow the save
    // that was opened.
    ASSERT_TRUE(host.start({host.files.filePath("o.sav")}));
    EXPECT_EQ(host.app->state().currentVariant, 1);
    EXPECT_EQ(host.view().catalogue().loadedVariant(), 1);
    EXPECT_EQ(host.app->state().shiftB(), 400);
}

}  // namespace
