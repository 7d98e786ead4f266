// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/user_stand_in.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <memory>

#include "platform/file_chooser.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "platform/question_box.h"
#include "res/ids.h"

namespace {

// Stand-ins for different questions, one over the other: each question reaches the
// latest one that takes it, whatever stands above it.
TEST(UserStandIn, EachQuestionGoesToTheLatestStandInThatTakesIt) {
    platform::MessageBoxRecorder boxes;
    platform::QuestionBoxRecorder questions;
    questions.answers << platform::Reply::Yes;
    platform::ScriptedFileChooser files;
    files.openAnswers << QStringLiteral("/saves/a.sav");
    int runs = 0;
    platform::ScopedDialogRunner dialogs([&runs](QDialog& shown) {
        ++runs;
        EXPECT_TRUE(shown.isVisible());
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(&platform::user(), &dialogs);

    platform::messageBox(nullptr, QStringLiteral("保存成功"));
    EXPECT_TRUE(platform::askYesNo(nullptr, QStringLiteral("覆盖吗？")));
    EXPECT_EQ(platform::askOpenPath(nullptr), QStringLiteral("/saves/a.sav"));
    EXPECT_TRUE(platform::askSavePath(nullptr, QStringLiteral("b.sav")).isEmpty());
    QDialog dialog;
    EXPECT_EQ(platform::execDialog(dialog), ids::kCancel);
    EXPECT_FALSE(dialog.isVisible());

    EXPECT_EQ(boxes.texts(), QStringList{"保存成功"});
    EXPECT_EQ(questions.asked(), QStringList{"覆盖吗？"});
    EXPECT_EQ(files.openCalls, 1);
    EXPECT_EQ(files.saveSuggestions, QStringList{"b.sav"});
    EXPECT_EQ(runs, 1);
}

// A stand-in that ends before a later one is taken out where it stands: the ones
// before and after it keep answering, and at the end the user is who it was.
TEST(UserStandIn, OneThatEndsEarlyLeavesTheOthersInPlace) {
    platform::UserStandIn* const before = &platform::user();
    auto outer = std::make_unique<platform::MessageBoxRecorder>();
    auto middle = std::make_unique<platform::MessageBoxRecorder>();
    auto latest = std::make_unique<platform::QuestionBoxRecorder>();
    latest->answers << platform::Reply::No;

    middle.reset();
    platform::messageBox(nullptr, QStringLiteral("选择错误"));
    EXPECT_EQ(outer->texts(), QStringList{"选择错误"});
    EXPECT_EQ(platform::askYesNoCancel(nullptr, QStringLiteral("保存吗？")), platform::Reply::No);
    EXPECT_EQ(&platform::user(), latest.get());

    latest.reset();
    EXPECT_EQ(&platform::user(), outer.get());
    outer.reset();
    EXPECT_EQ(&platform::user(), before);
}

}  // namespace
