// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recent_files.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>

#include "platform/command_target.h"
#include "platform/recent_file_menu.h"
#include "res/ids.h"

namespace {

// Each test gets a fresh temporary folder and an INI store inside it; dir is declared first, so it
// exists before store is built.
class RecentFilesTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QSettings store{dir.filePath("user.ini"), QSettings::IniFormat};
};

QString savePath(int n) { return QStringLiteral("/saves/slot%1.sav").arg(n); }

// Twelve adds go into a list of ten, so slots 1 and 2 fall off, leaving 12 first and 3 last.
TEST_F(RecentFilesTest, KeepsTheTenNewestNewestFirst) {
    platform::RecentFiles recent(store);
    for (int n = 1; n <= 12; ++n) recent.add(savePath(n));
    ASSERT_EQ(recent.entries().size(), 10);
    EXPECT_EQ(recent.entries().front(), savePath(12));
    EXPECT_EQ(recent.entries().back(), savePath(3));
}

TEST_F(RecentFilesTest, AReopenedPathMovesToTheTopOnce) {
    platform::RecentFiles recent(store);
    for (int n = 1; n <= 4; ++n) recent.add(savePath(n));
    // After adding 1 to 4 the list is 4,3,2,1; adding 2 again moves it to the front without a
    // second copy.
    recent.add(savePath(2));
    EXPECT_EQ(recent.entries(), (QStringList{savePath(2), savePath(4), savePath(3), savePath(1)}));
    // The same file named another way is still the same entry.
    recent.add(QStringLiteral("/saves/./slot4.sav"));
    EXPECT_EQ(recent.entries(), (QStringList{savePath(4), savePath(2), savePath(3), savePath(1)}));
}

// After a link ".." is the target's parent: such a name is another entry, kept
// as it was given, and it opens what the kernel opens.
TEST_F(RecentFilesTest, DotDotIsKeptAsGiven) {
    platform::RecentFiles recent(store);
    recent.add(QStringLiteral("/saves/slot1.sav"));
    // The doubled slash and ./ of the next path clean up to exactly this path, so the list keeps
    // two entries, and this one stays distinct from the plain path.
    recent.add(QStringLiteral("/saves/lnk/../slot1.sav"));
    recent.add(QStringLiteral("/saves//lnk/./../slot1.sav"));
    EXPECT_EQ(recent.entries(), (QStringList{QStringLiteral("/saves/lnk/../slot1.sav"),
                                             QStringLiteral("/saves/slot1.sav")}));
}

TEST_F(RecentFilesTest, ReopenedAtFullLengthNothingFallsOff) {
    platform::RecentFiles recent(store);
    for (int n = 1; n <= 10; ++n) recent.add(savePath(n));
    // With ten entries, re-adding slot 1 moves it to the front, and slot 2, now last, stays in the
    // list.
    recent.add(savePath(1));
    ASSERT_EQ(recent.entries().size(), 10);
    EXPECT_EQ(recent.entries().front(), savePath(1));
    EXPECT_TRUE(recent.entries().contains(savePath(2)));
}

TEST_F(RecentFilesTest, RemovedPathsAndOrderSurviveANewStart) {
    {
        platform::RecentFiles recent(store);
        for (int n = 1; n <= 3; ++n) recent.add(savePath(n));
        recent.remove(savePath(2));
        // Removing a path that is not in the list changes nothing.
        recent.remove(QStringLiteral("/not/listed.sav"));
    }
    platform::RecentFiles again(store);
    EXPECT_EQ(again.entries(), (QStringList{savePath(3), savePath(1)}));
    // A shorter list leaves no stale keys behind from the longer one.
    store.beginGroup("Recent File List");
    EXPECT_EQ(store.childKeys().size(), 2);
    store.endGroup();
}

// A held change shows in the list at once and reaches the disk at the release, with
// the change after it, or when the list goes.
TEST_F(RecentFilesTest, AHeldChangeIsStoredAtTheReleaseTheNextChangeOrWhenTheListGoes) {
    // A separate QSettings on the same file shows only what the list has written out.
    const auto onDisk = [this] {
        QSettings disk(dir.filePath("user.ini"), QSettings::IniFormat);
        disk.beginGroup("Recent File List");
        QStringList paths;
        for (const QString& key : disk.childKeys()) paths << disk.value(key).toString();
        return paths;
    };
    {
        platform::RecentFiles recent(store);
        recent.add(savePath(1));
        // Holding delays only the storing of the next change, not its effect on entries().
        recent.holdNextChange();
        recent.add(savePath(2));
        EXPECT_EQ(recent.entries(), (QStringList{savePath(2), savePath(1)}));
        EXPECT_EQ(onDisk(), QStringList{savePath(1)});
        recent.release();
        EXPECT_EQ(onDisk(), (QStringList{savePath(2), savePath(1)}));
        // Only the one change is held.
        recent.remove(savePath(1));
        EXPECT_EQ(onDisk(), QStringList{savePath(2)});
        recent.holdNextChange();
        recent.add(savePath(3));
        // The held add of 3 reaches the disk together with this next, unheld add of 4.
        recent.add(savePath(4));
        EXPECT_EQ(onDisk(), (QStringList{savePath(4), savePath(3), savePath(2)}));
        recent.holdNextChange();
        recent.add(savePath(5));
    }
    // The held add of 5 was stored when recent was destroyed at the end of the block.
    EXPECT_EQ(onDisk(), (QStringList{savePath(5), savePath(4), savePath(3), savePath(2)}));
}

TEST_F(RecentFilesTest, AnAmpersandOfAPathIsShownNotTakenAsAMnemonic) {
    platform::RecentFiles recent(store);
    recent.add(QStringLiteral("/saves/Tom & Jerry.sav"));
    QMenu popup;
    popup.addAction(QStringLiteral("placeholder"))->setData(ids::kFileMruFirst);
    platform::CommandTarget target;
    platform::fillRecentFiles(popup, recent, target);
    ASSERT_EQ(popup.actions().size(), 2);
    // The menu ends with two actions, with the path first. Its label gets the &1 number mnemonic,
    // and the path's & is doubled so that it shows literally.
    EXPECT_EQ(popup.actions().front()->text(), QStringLiteral("&1 /saves/Tom && Jerry.sav"));
}

}  // namespace
