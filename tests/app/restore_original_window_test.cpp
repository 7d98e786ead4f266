// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <optional>
#include <vector>

#include "app/app_host.h"
#include "files/backup.h"
#include "platform/menu_builder.h"
#include "platform/message_box.h"
#include "platform/question_box.h"
#include "res/ids.h"
#include "save/save_layout.h"

// 文件 → 恢复原始存档… on the real window: enabled with a backup, asked first with what
// it undoes, one undo step, a save that writes the backup's bytes, and the refusals.

namespace {

using namespace shell_fixture;
using Image = std::vector<unsigned char>;

// The two saves differ in money (500 against 9000), potion count (3 against 1) and souls (one
// against two), so each part of a restore can be seen.
Image originalSave() {
    SaveBuilder builder;
    builder.headerInt(layout::kMoney, 500);
    carry(builder, 0, item(10, kSword, 0, kFire));
    goods(builder, 20, kPotion, 3).bagSlot(1, {kPotion, -1, 3});
    builder.soul({kFire, 2});
    return builder.build();
}

// The same save after a game session: more money, fewer potions, another soul.
Image playedSave() {
    SaveBuilder builder;
    builder.headerInt(layout::kMoney, 9000);
    carry(builder, 0, item(10, kSword, 0, kFire));
    goods(builder, 20, kPotion, 1).bagSlot(1, {kPotion, -1, 1});
    builder.soul({kFire, 2}).soul({kFrost, 7});
    return builder.build();
}

struct RestoreHost : AppHost {
    QString path;
    // Command states are refreshed for this one action first, so the enabled flag reflects the
    // open save and its backup rather than an earlier state.
    bool enabled() {
        QAction* restore = action(ids::kFileRestore);
        platform::refreshCommandStates({restore}, frame());
        return restore->isEnabled();
    }
    // The backup is written at the path backup::pathFor gives only when one is passed; the save is
    // then opened by passing its path to start.
    void open(const Image& save, const std::optional<Image>& backup) {
        path = saveFile("game.sav", save);
        if (backup) shell_fixture::writeFile(backup::pathFor(path.toStdString()), *backup);
        ASSERT_TRUE(start({path}));
    }
};

TEST(RestoreWindow, AskedFirstThenOneUndoableStepThatSaveWrites) {
    RestoreHost host;
    host.open(playedSave(), originalSave());
    ASSERT_TRUE(host.enabled());
    const std::string bak = backup::pathFor(host.path.toStdString());

    // No: nothing changes.
    platform::QuestionBoxRecorder questions;
    // Answers are used in the order queued: this one answers the first question, the Yes below the
    // second.
    questions.answers << platform::Reply::No;
    host.action(ids::kFileRestore)->trigger();
    ASSERT_EQ(questions.asked().size(), 1);
    EXPECT_TRUE(questions.asked()[0].contains("game.sav.bak"))
        << questions.asked()[0].toStdString();
    EXPECT_EQ(host.app->session().save().JoinSave(), playedSave());
    EXPECT_FALSE(host.app->session().modified());

    // Yes: the backup's content, modified, and one step of undo.
    questions.answers << platform::Reply::Yes;
    host.action(ids::kFileRestore)->trigger();
    EXPECT_EQ(host.app->session().save().JoinSave(), originalSave());
    EXPECT_TRUE(host.app->session().modified());
    // Row 0, column 1 of the consumable list shows the potion count: 3 from the backup, 1 after
    // the undo.
    EXPECT_EQ(host.view().listById(ids::kConsumableList)->cellText(0, 1), "3");
    EXPECT_EQ(host.rows(ids::kSoulList), 1);
    host.action(ids::kEditUndo)->trigger();
    EXPECT_EQ(host.app->session().save().JoinSave(), playedSave());
    EXPECT_FALSE(host.app->session().modified());
    EXPECT_EQ(host.view().listById(ids::kConsumableList)->cellText(0, 1), "1");
    // Redo brings the restored state back so the save below writes the backup's content.
    host.action(ids::kEditRedo)->trigger();

    // Saved: the file holds the backup's bytes and the backup stays as it was.
    host.action(ids::kFileSave)->trigger();
    EXPECT_FALSE(host.app->session().modified());
    EXPECT_EQ(readFile(host.path.toStdString()), originalSave());
    EXPECT_EQ(readFile(bak), originalSave());
    // Nothing left to restore now.
    platform::MessageBoxRecorder boxes;
    host.action(ids::kFileRestore)->trigger();
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.shown()[0].kind, platform::BoxKind::Information);
    EXPECT_EQ(questions.asked().size(), 2);
}

struct RefusalCase {
    const char* name;
    std::optional<Image> backup;
    bool enabled;
    platform::BoxKind kind;
};

// Lets GoogleTest print a case by its name instead of dumping the optional image's bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RestoreRefused : public testing::TestWithParam<RefusalCase> {};

TEST_P(RestoreRefused, SaysWhyAndChangesNothing) {
    const RefusalCase& c = GetParam();
    RestoreHost host;
    host.open(playedSave(), c.backup);
    EXPECT_EQ(host.enabled(), c.enabled);
    platform::MessageBoxRecorder boxes;
    platform::QuestionBoxRecorder questions;
    // Sent as a stale menu would send it, also while disabled: refused with the reason.
    host.app->OnCommand(ids::kFileRestore);
    ASSERT_EQ(boxes.shown().size(), 1U);
    EXPECT_EQ(boxes.shown()[0].kind, c.kind);
    EXPECT_TRUE(questions.asked().isEmpty());
    EXPECT_EQ(host.app->session().save().JoinSave(), playedSave());
    // A refusal must also leave nothing to undo.
    EXPECT_FALSE(host.app->session().editor().history().canUndo());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestoreRefused,
    testing::Values(
        RefusalCase{"NoBackup", std::nullopt, false, platform::BoxKind::Warning},
        RefusalCase{"OtherVariant", SaveBuilder(layout::kOstrel).probe(150).build(), true,
                    platform::BoxKind::Error},
        RefusalCase{"Damaged",
                    SaveBuilder().item({1, kSword}).rawTableCount(layout::kItemTable, 99).build(),
                    true, platform::BoxKind::Error},
        RefusalCase{"NotASave", Image(64, 7), true, platform::BoxKind::Error}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
