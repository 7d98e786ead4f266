#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace {

TEST(MessageBoxTest, RecordsTextCaptionAndParentInsteadOfShowing) {
    QWidget owner;
    platform::MessageBoxRecorder recorder;
    platform::messageBox(&owner, QStringLiteral("/saves/x.sav文件类型错误"));
    platform::messageBox(nullptr, QStringLiteral("保存成功"));
    ASSERT_EQ(recorder.shown().size(), 2u);
    EXPECT_EQ(recorder.shown()[0].caption, QStringLiteral("Corvane"));
    EXPECT_EQ(recorder.shown()[0].parent, &owner);
    EXPECT_EQ(recorder.shown()[1].caption, QStringLiteral("Corvane"));
    EXPECT_EQ(recorder.texts(), (QStringList{"/saves/x.sav文件类型错误", "保存成功"}));
}

TEST(MessageBoxTest, NestedRecordersEachSeeOnlyTheirOwnBoxes) {
    platform::MessageBoxRecorder outer;
    {
        platform::MessageBoxRecorder inner;
        platform::messageBox(nullptr, QStringLiteral("选择错误"));
        EXPECT_EQ(inner.texts(), QStringList{"选择错误"});
    }
    platform::messageBox(nullptr, QStringLiteral("保存失败"));
    EXPECT_EQ(outer.texts(), QStringList{"保存失败"});
}

}  // namespace
