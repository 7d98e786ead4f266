#include "platform/message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/question_box.h"

namespace {

// Both boxes record the same fixed caption, whether a parent is given or null, and texts() lists
// the texts in the order they were shown.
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

// While inner lives it takes every box, so outer never sees the first one; once inner is
// destroyed, boxes go back to outer.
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

// The real boxes, closed as soon as they show: what they display and what they answer.
struct ShownBox {
    // With AutoText as the default, a box that was never inspected fails the PlainText check.
    Qt::TextFormat format = Qt::AutoText;
    QString text;
};

TEST(RealBoxes, ShowPathsAsPlainTextAndAnswerByTheirButtons) {
    // The <, > and & are characters that a rich-text box would interpret rather than show.
    const QString path = QStringLiteral("/saves/a<b>c&d.sav文件类型错误");
    // Past the test main's stand-in, to the boxes on the screen.
    struct OnScreen : platform::UserStandIn {
        void showBox(const platform::ShownBox& box) override {
            platform::screenUser().showBox(box);
        }
        platform::Reply ask(const platform::Question& question) override {
            return platform::screenUser().ask(question);
        }
    } onScreen;
    struct Case {
        const char* name;
        QMessageBox::StandardButton press;
        std::function<int()> run;  // what the box answered, as a number
        // askYesNo's bool becomes 1 for yes and 0 for no; the message case has no answer and
        // returns 0.
        int expected;
    };
    const std::vector<Case> cases{
        {"message", QMessageBox::Ok,
         [&] {
             platform::messageBox(nullptr, path);
             return 0;
         },
         0},
        {"yes/no: yes", QMessageBox::Yes, [&] { return int(platform::askYesNo(nullptr, path)); },
         1},
        {"yes/no: no", QMessageBox::No, [&] { return int(platform::askYesNo(nullptr, path)); }, 0},
        {"three-way: cancel", QMessageBox::Cancel,
         [&] { return int(platform::askYesNoCancel(nullptr, path)); },
         int(platform::Reply::Cancel)},
        {"three-way: no", QMessageBox::No,
         [&] { return int(platform::askYesNoCancel(nullptr, path)); }, int(platform::Reply::No)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownBox seen;
        // The zero-delay timer runs only once the box's modal loop processes events, so by then
        // the box is the active modal widget.
        QTimer::singleShot(0, [&seen, press = c.press] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seen.format = box->textFormat();
            seen.text = box->text();
            // Clicking the requested standard button closes the box and ends the blocking call
            // with that button's reply.
            box->button(press)->click();
        });
        // run() blocks until the timer has clicked, so seen is filled before it is checked.
        EXPECT_EQ(c.run(), c.expected);
        EXPECT_EQ(seen.format, Qt::PlainText);
        EXPECT_EQ(seen.text, path);
    }
}

TEST(RealBoxes, QuestionsAnswerToAltAndTheirLetter) {
    // Only questions are forwarded; this test opens no message box.
    struct OnScreen : platform::UserStandIn {
        platform::Reply ask(const platform::Question& question) override {
            return platform::screenUser().ask(question);
        }
    } onScreen;
    const struct {
        const char* name;
        bool withCancel;
        Qt::Key key;
        platform::Reply expected;
    } cases[] = {
        {"yes", true, Qt::Key_Y, platform::Reply::Yes},
        {"no", true, Qt::Key_N, platform::Reply::No},
        {"yes of two", false, Qt::Key_Y, platform::Reply::Yes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList texts;
        QTimer::singleShot(0, [&texts, key = c.key] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            for (QAbstractButton* button : box->buttons()) texts << button->text();
            // The box must be the active window for the Alt+letter shortcut to reach its buttons.
            box->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(box));
            QTest::keyClick(box, key, Qt::AltModifier);
            // A key that did nothing must not leave the box open: the escape button
            // answers otherwise, and the case fails on its answer.
            QTimer::singleShot(5000, box, [box] {
                if (box->isVisible()) box->reject();
            });
        });
        // The two-button ask returns a bool, which is mapped to a Reply so that every case
        // compares the same way.
        const platform::Reply reply =
            c.withCancel ? platform::askYesNoCancel(nullptr, QStringLiteral("?"))
                         : (platform::askYesNo(nullptr, QStringLiteral("?")) ? platform::Reply::Yes
                                                                             : platform::Reply::No);
        EXPECT_EQ(reply, c.expected);
        EXPECT_TRUE(texts.contains(QString::fromUtf8("是(&Y)"))) << texts.join(',').toStdString();
        EXPECT_TRUE(texts.contains(QString::fromUtf8("否(&N)")));
        // The cancel button appears only in the three-way box.
        EXPECT_EQ(texts.contains(QString::fromUtf8("取消")), c.withCancel);
    }
}

}  // namespace
