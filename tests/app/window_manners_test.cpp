// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QUrl>

#include "app/app_host.h"
#include "platform/context_menu.h"
#include "platform/file_chooser.h"
#include "platform/lock_keys.h"
#include "platform/qt_translation.h"
#include "platform/question_box.h"
#include "res/ids.h"
#include "save/save_layout.h"
#include "ui/basic_dialog.h"

// The window around the pages: keys that switch tabs, files dropped and reloaded,
// the file dialogs, what it remembers, its messages, panes and the basic page's fit.

namespace {

using namespace shell_fixture;
using platform::BoxKind;
using platform::Reply;

// Each test that builds one gets a started app with first.sav on disk holding smallSave(3). The
// constructor leaves the window active and the recorded message boxes empty, so a test sees only
// the boxes its own steps raise. `questions` records the questions asked and hands out queued
// replies in order.
struct Started : AppHost {
    QString path;
    platform::QuestionBoxRecorder questions;
    // With open false the save is still written to path, but File Open is not triggered.
    explicit Started(bool open = true) {
        EXPECT_TRUE(start());
        path = saveFile("first.sav", smallSave(3));
        if (open) {
            // The queued path is what the chooser answers to File Open, so the trigger below opens
            // the save without waiting on a user.
            chooser.openAnswers << path;
            action(ids::kFileOpen)->trigger();
        }
        frame().activateWindow();
        // Key clicks in the tests go to the focused widget of the active window, so the start
        // waits until the frame really is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&frame()));
        // Clearing here drops any box the start or the open showed.
        boxes.clear();
    }
};

// Starting on page 2 with focus inside a list, the steps expect Ctrl+Tab to go 2→3 and then wrap
// 3→0, Ctrl+Shift+Backtab to wrap back 0→3, Ctrl+PageUp 3→2 and Ctrl+PageDown 2→3. The list must
// not swallow these keys.
TEST(WindowKeys, CtrlTabAndCtrlPageKeysSwitchTabsFromInsideAList) {
    Started host;
    host.view().setCurrentIndex(2);
    CListCtrlEx* goods = host.view().consumableList();
    goods->setFocus();
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int tab;
    };
    for (const Step& step :
         {Step{Qt::Key_Tab, Qt::ControlModifier, 3}, Step{Qt::Key_Tab, Qt::ControlModifier, 0},
          Step{Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 3},
          Step{Qt::Key_PageUp, Qt::ControlModifier, 2},
          Step{Qt::Key_PageDown, Qt::ControlModifier, 3}}) {
        // Each key goes to whatever holds focus now, which may no longer be the list once the page
        // has changed.
        QTest::keyClick(QApplication::focusWidget(), step.key, step.modifiers);
        EXPECT_EQ(host.view().currentIndex(), step.tab) << step.key;
    }
}

// Shift+F10 acts as the menu key here. The fake chooser replaces the popup: it records its int
// argument, which must equal ids::kPopupAttributes, and returns the Delete command, so the soul
// rows drop from three to 2.
TEST(WindowKeys, TheMenuKeyOpensTheFocusedListsMenuAtItsCurrentRow) {
    Started host;
    host.view().setCurrentIndex(3);
    CListCtrlEx* souls = host.view().soulList();
    souls->setCurrentIndex(souls->model()->index(1, 0));
    souls->setRowSelected(1, true);
    souls->setFocus();
    int position = -1;
    platform::ScopedContextMenuChooser chooser([&](const QMenu&, int at) {
        position = at;
        return ids::kAttrDelete;
    });
    QTest::keyClick(souls, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(position, ids::kPopupAttributes);
    EXPECT_EQ(host.rows(ids::kSoulList), 2) << "the chosen command ran on the current row";
}

// Returns a new QMimeData carrying each path as a local file URL. Ownership passes to the caller,
// and drop() deletes it.
QMimeData* filesDropped(const QStringList& paths) {
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
    data->setUrls(urls);
    return data;
}

// Delivers a drag-enter and then a drop, both at the frame's centre, as a copy with the left
// button, in the order a real drag gives. The data is deleted only after both events were handled,
// so the frame must not keep the pointer.
void drop(CMainFrame& frame, QMimeData* data) {
    const QPointF at(frame.rect().center());
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &enter);
    QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &dropped);
    delete data;
}

// No file is opened at start, so the first drop is what sets the document path; second holds one
// soul row, which the row count checks.
TEST(WindowFiles, ADroppedSaveOpensAsOpenWouldAndABadOneIsRefusedTheSameWay) {
    Started host(false);
    const QString second = host.saveFile("second.sav", smallSave(1));
    drop(host.frame(), filesDropped({second}));
    EXPECT_EQ(host.doc().GetPathName(), second);
    EXPECT_EQ(host.rows(ids::kSoulList), 1);

    // The 100 equal bytes must be refused with one box whose text is the path followed directly by
    // the error text. The open document stays second.
    const QString bad = host.saveFile("bad.sav", std::vector<unsigned char>(100, 7));
    drop(host.frame(), filesDropped({bad}));
    EXPECT_EQ(host.boxes.texts(), QStringList{bad + QString::fromUtf8("文件类型错误")});
    EXPECT_EQ(host.doc().GetPathName(), second);

    // Two files at once are no save to open.
    host.boxes.clear();
    drop(host.frame(), filesDropped({host.path, second}));
    EXPECT_EQ(host.doc().GetPathName(), second);
    // No box either, unlike the single bad file above.
    EXPECT_TRUE(host.boxes.shown().empty());
}

TEST(WindowFiles, ReloadReadsTheFileAgainAskingFirstWhenEditsWouldGo) {
    Started host(false);
    QAction* reload = host.action(ids::kFileReload);
    // Reload's enabled state is read only after refreshCommandStates, which is called again once a
    // file is open.
    platform::refreshCommandStates({reload}, host.frame());
    EXPECT_FALSE(reload->isEnabled()) << "nothing to reload before a file is open";
    host.chooser.openAnswers << host.path;
    host.action(ids::kFileOpen)->trigger();
    platform::refreshCommandStates({reload}, host.frame());
    EXPECT_TRUE(reload->isEnabled());
    // Changed on disk by someone else: F5 shows the new file.
    writeFile(host.path.toStdString(), smallSave(1));
    // With no edits, F5 reloads the one-soul file at once and asks nothing.
    QTest::keyClick(&host.frame(), Qt::Key_F5);
    EXPECT_EQ(host.rows(ids::kSoulList), 1);
    EXPECT_TRUE(host.questions.asked().isEmpty());

    // With an edit: No keeps it, Yes drops it.
    host.view().soulList()->setRowSelected(0, true);
    // Deleting the selected row makes an unsaved edit, so each following reload must ask first.
    platform::dispatchCommand(host.view(), ids::kAttrDelete);
    ASSERT_EQ(host.rows(ids::kSoulList), 0);
    // Replies are used in order. The first F5 gets No and keeps the edited list at 0 rows. The
    // second gets Yes and reads the file's one row again, leaving the window unmodified.
    host.questions.answers << Reply::No << Reply::Yes;
    QTest::keyClick(&host.frame(), Qt::Key_F5);
    EXPECT_EQ(host.rows(ids::kSoulList), 0);
    QTest::keyClick(&host.frame(), Qt::Key_F5);
    EXPECT_EQ(host.rows(ids::kSoulList), 1);
    EXPECT_EQ(host.questions.asked().size(), 2);
    EXPECT_FALSE(host.frame().isWindowModified());
}

TEST(WindowFiles, FileDialogsOfferSavesFirstAndSpeakChinese) {
    // Qt's own Chinese translation must load for the dialog's labels to be checked.
    ASSERT_TRUE(platform::useQtTranslation(0)) << "Qt's Chinese translation is not installed";
    QStringList filters;
    QString labels;
    // openPath blocks in the dialog's own event loop, so this zero-delay timer runs while the
    // dialog is up. It reads the filters and label texts, then rejects, which makes openPath
    // return an empty string. The save filter must come before the all-files one.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        for (QLabel* label : dialog->findChildren<QLabel*>()) labels += label->text();
        dialog->reject();
    });
    EXPECT_TRUE(platform::screenUser().openPath(nullptr, {}).isEmpty());
    EXPECT_EQ(filters,
              (QStringList{QString::fromUtf8("存档 (*.sav)"), QString::fromUtf8("所有文件 (*)")}));
    EXPECT_TRUE(labels.contains(QString::fromUtf8("文件名"))) << labels.toStdString();
}

// Both starts share one INI file in a temporary folder through the same QSettings object, which
// outlives both hosts. Closing the first frame is what stores its size and page, and only the size
// and page are compared afterwards.
TEST(WindowState, PlaceSizeAndTabAreThereAgainAtTheNextStart) {
    QRect geometry;
    QTemporaryDir userDir;
    QSettings store(userDir.filePath("user.ini"), QSettings::IniFormat);
    {
        AppHost first;
        first.userStore.clear();
        StartOptions options;
        options.programFolder = first.root.path();
        options.userStore = &store;
        ASSERT_TRUE(first.app->InitInstance(options));
        first.frame().resize(1000, 640);
        first.view().setCurrentIndex(3);
        first.frame().close();
        geometry = first.frame().geometry();
    }
    AppHost second;
    StartOptions options;
    options.programFolder = second.root.path();
    options.userStore = &store;
    ASSERT_TRUE(second.app->InitInstance(options));
    EXPECT_EQ(second.frame().size(), geometry.size());
    EXPECT_EQ(second.view().currentIndex(), 3);
    second.frame().close();
}

// A missing file is refused the same way as a bad one: a Warning whose text is the path plus the
// error text and whose detail gives the reason. A save instead shows one Information box with no
// detail.
TEST(WindowMessages, RefusalsWarnWithTheirReasonSavesInform) {
    Started host;
    const QString gone = host.files.filePath("gone.sav");
    host.chooser.openAnswers << gone;
    host.action(ids::kFileOpen)->trigger();
    ASSERT_EQ(host.boxes.shown().size(), 1u);
    EXPECT_EQ(host.boxes.shown()[0].kind, BoxKind::Warning);
    EXPECT_EQ(host.boxes.shown()[0].text, gone + QString::fromUtf8("文件类型错误"));
    EXPECT_EQ(host.boxes.shown()[0].detail, QString::fromUtf8("文件不存在"));

    host.boxes.clear();
    host.action(ids::kFileSave)->trigger();
    ASSERT_EQ(host.boxes.shown().size(), 1u);
    EXPECT_EQ(host.boxes.shown()[0].kind, BoxKind::Information);
    EXPECT_TRUE(host.boxes.shown()[0].detail.isEmpty());
}

// Two lists are removed before start. The start must show a single Warning whose detail names the
// folder searched, root/hlvt_data, and the GB-prefixed names of just the removed lists, leaving
// out the item list that is still there.
TEST(WindowMessages, MissingListsAreSaidOnceWithTheFolderSearched) {
    AppHost host;
    host.root.removeList(0, 0, "SoulDataList.dat");
    host.root.removeList(0, 0, "SkillDataList.dat");
    ASSERT_TRUE(host.start());
    ASSERT_EQ(host.boxes.shown().size(), 1u);
    const platform::ShownBox& box = host.boxes.shown()[0];
    EXPECT_EQ(box.kind, BoxKind::Warning);
    EXPECT_TRUE(box.detail.contains(QString::fromStdString(host.root.path() + "/hlvt_data")));
    EXPECT_TRUE(box.detail.contains("GB-SoulDataList.dat"));
    EXPECT_TRUE(box.detail.contains("GB-SkillDataList.dat"));
    EXPECT_FALSE(box.detail.contains("GB-ItemDataList.dat"));

    // Opening a save afterwards does not repeat the box, but the frame's message text still names
    // a missing list.
    host.chooser.openAnswers << host.saveFile("first.sav", smallSave(1));
    host.action(ids::kFileOpen)->trigger();
    EXPECT_EQ(host.boxes.shown().size(), 1u) << "not said again for the same lists";
    EXPECT_TRUE(host.frame().messageText().contains("GB-SoulDataList.dat"));
}

TEST(WindowPanes, LockKeysShowTheirStateOrAreNotShown) {
    // Swaps in a reader that reports caps and scroll lock on and num lock off. The previous reader
    // is kept so it can be put back at the end.
    const platform::LockKeyReader previous = platform::setLockKeyReader([] {
        return platform::LockKeys{true, false, true};
    });
    {
        AppHost host;
        ASSERT_TRUE(host.start());
        EXPECT_EQ(host.frame().statusPane(ids::kPaneCaps)->text(), "CAP");
        // A lock that is off leaves its pane empty but still shown.
        EXPECT_EQ(host.frame().statusPane(ids::kPaneNum)->text(), "");
        EXPECT_EQ(host.frame().statusPane(ids::kPaneScroll)->text(), "SCRL");
        EXPECT_TRUE(host.frame().statusPane(ids::kPaneNum)->isVisible());
    }
    // A reader that returns no value hides all three panes.
    platform::setLockKeyReader([] { return std::optional<platform::LockKeys>(); });
    {
        AppHost host;
        ASSERT_TRUE(host.start());
        for (int id : {ids::kPaneCaps, ids::kPaneNum, ids::kPaneScroll})
            EXPECT_FALSE(host.frame().statusPane(id)->isVisible()) << id;
    }
    platform::setLockKeyReader(previous);
}

// At 200×150 the window is smaller than the page, which keeps at least its minimum size instead of
// shrinking. minimumWidth > 0 keeps that check from passing trivially. Each label in column 0 of
// the value list must fit the column width, measured with the list's own font.
TEST(BasicPageFit, TheWindowNeverClipsThePageAndLabelsFit) {
    Started host;
    CBasicDialog& page = *host.view().basicDialog();
    host.frame().resize(200, 150);
    // A window smaller than the page scrolls it: the page keeps its whole size.
    EXPECT_GE(page.width(), page.minimumWidth());
    EXPECT_GE(page.height(), page.minimumHeight());
    EXPECT_GT(page.minimumWidth(), 0);
    CListCtrlEx& values = *page.valueList();
    for (int r = 0; r < values.rowCount(); ++r) {
        const QString label = QString::fromStdString(values.cellText(r, 0));
        EXPECT_GE(values.columnWidth(0), values.fontMetrics().horizontalAdvance(label))
            << label.toStdString();
    }
}

// Typing 99999999999, past the 32-bit int range, into the money row and storing it leaves the
// save's header at 2147483647, the largest int. The cell is then rewritten to that stored value,
// and no edit is left unstored.
TEST(BasicPageStore, ShowsWhatWasStoredNotWhatWasTyped) {
    Started host;
    CBasicDialog& page = *host.view().basicDialog();
    CListCtrlEx& values = *page.valueList();
    constexpr int kMoneyRow = 4;
    values.setCellText(kMoneyRow, 1, "99999999999");
    page.ExchangeSave(true);
    EXPECT_EQ(host.doc().saveFile().headerInt(layout::kMoney), 2147483647);
    EXPECT_EQ(values.cellText(kMoneyRow, 1), "2147483647");
    EXPECT_FALSE(page.hasUnstoredEdits());
}

// The difficulty box must have an accessible name, and some label must name it as its buddy. The
// three lists and every push button on the page need names too.
TEST(Accessibility, ControlsAreNamedAndLabelsLeadToTheirBoxes) {
    Started host;
    CBasicDialog& page = *host.view().basicDialog();
    EXPECT_FALSE(page.difficultyBox()->accessibleName().isEmpty());
    bool buddied = false;
    for (QLabel* label : page.findChildren<QLabel*>())
        buddied |= label->buddy() == page.difficultyBox();
    EXPECT_TRUE(buddied) << "the difficulty label leads to its box";
    for (int id : {ids::kItemList, ids::kConsumableList, ids::kSoulList})
        EXPECT_FALSE(host.view().listById(id)->accessibleName().isEmpty()) << id;
    for (QPushButton* button : page.findChildren<QPushButton*>())
        EXPECT_FALSE(button->accessibleName().isEmpty());
}

}  // namespace
