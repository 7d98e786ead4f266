// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include "app/app_host.h"
#include "res/ids.h"

// An open or a save of a large file shows the busy dialog with the file's name while the
// work runs on its own thread; the threshold is lowered here so a small save counts.
namespace {

using namespace shell_fixture;

// What was on screen the moment a busy dialog showed.
struct SeenDialog {
    // The defaults are the opposite of what an over-threshold dialog must show (not modal, a
    // cancel button, no parent, no wait cursor, the view still painting), so a field the filter
    // never fills makes those expectations fail rather than pass by chance.
    QString text;
    bool modal = false;
    bool cancelButton = true;
    QWidget* parent = nullptr;
    bool waitCursor = false;
    bool viewPainting = true;
};

// Watches the whole application rather than one widget because the busy dialog is created inside
// the open or save call. The destructor removes the filter so a later host in the same process is
// not watched.
class BusyDialogWatch : public QObject {
  public:
    explicit BusyDialogWatch(QWidget* view) : view_(view) { qApp->installEventFilter(this); }
    ~BusyDialogWatch() override { qApp->removeEventFilter(this); }

    const std::vector<SeenDialog>& seen() const { return seen_; }

    // The snapshot is taken at the Show event, the only time the test can see the cursor and
    // painting state, since both are expected to be restored once the call returns. Returning
    // false every time lets every event, including this Show, still reach its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QProgressDialog*>(watched);
        if (dialog == nullptr || event->type() != QEvent::Show) return false;
        SeenDialog s;
        s.text = dialog->labelText();
        s.modal = dialog->isModal();
        // Any QPushButton child counts as a cancel button; a dialog with none records false.
        s.cancelButton = !dialog->findChildren<QPushButton*>().isEmpty();
        s.parent = dialog->parentWidget();
        // True only when an override cursor is set and its shape is the wait cursor; with no
        // override this is false.
        s.waitCursor = QApplication::overrideCursor() != nullptr &&
                       QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        s.viewPainting = view_->updatesEnabled();
        seen_.push_back(s);
        return false;
    }

  private:
    QWidget* view_;
    std::vector<SeenDialog> seen_;
};

enum class Work { Open, Save };

struct BusyCase {
    const char* name;
    Work work;
    bool overThreshold;
    QString text;  // of the dialog, when one shows
};

class LargeSaveBusy : public ::testing::TestWithParam<BusyCase> {};

TEST_P(LargeSaveBusy, DialogNamesTheFileOnlyOverTheThreshold) {
    const BusyCase& c = GetParam();
    AppHost host;
    ASSERT_TRUE(host.start());
    const std::vector<unsigned char> image = smallSave(3);
    const QString path = host.saveFile("big.sav", image);
    // Example: if the image is N bytes, the over case sets the threshold to N - 1 and the
    // at-threshold case to N, so only the first has more bytes than the threshold.
    const auto size = static_cast<std::int64_t>(image.size());
    // For a save the file is opened before the watch exists, so only the save's own dialog is
    // recorded.
    if (c.work == Work::Save) {
        ASSERT_TRUE(host.app->OpenDocumentFile(path));
    }
    // Over means more bytes than the threshold: a file of exactly that many is not.
    host.doc().setBusyThreshold(c.overThreshold ? size - 1 : size);

    // Created after the threshold is set, so an at-threshold run that shows nothing leaves the
    // list empty.
    BusyDialogWatch watch(&host.view());
    if (c.work == Work::Open) {
        ASSERT_TRUE(host.app->OpenDocumentFile(path));
        EXPECT_EQ(host.rows(ids::kSoulList), 3) << "the save was read all the same";
    } else {
        ASSERT_TRUE(host.doc().OnSaveDocument(path));
        EXPECT_EQ(shell_fixture::readFile(path.toStdString()), image);
    }

    if (!c.overThreshold) {
        EXPECT_TRUE(watch.seen().empty());
    } else {
        ASSERT_EQ(watch.seen().size(), 1u);
        const SeenDialog& seen = watch.seen().front();
        EXPECT_EQ(seen.text, c.text);
        EXPECT_TRUE(seen.modal);
        EXPECT_FALSE(seen.cancelButton) << "a half-done write must not be possible";
        EXPECT_EQ(seen.parent, &host.frame());
        EXPECT_TRUE(seen.waitCursor);
        EXPECT_FALSE(seen.viewPainting) << "the lists must not read the save meanwhile";
    }
    // Checked in every case, with or without a dialog: the override cursor is gone, the view
    // paints again and no progress dialog is left visible among the top-level windows.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(host.view().updatesEnabled());
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QProgressDialog*>(top) != nullptr && top->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Each, LargeSaveBusy,
    ::testing::Values(BusyCase{"OpenOver", Work::Open, true, "正在打开 big.sav…"},
                      BusyCase{"OpenAtThreshold", Work::Open, false, {}},
                      BusyCase{"SaveOver", Work::Save, true, "正在保存 big.sav…"},
                      BusyCase{"SaveAtThreshold", Work::Save, false, {}}),
    [](const ::testing::TestParamInfo<BusyCase>& info) { return std::string(info.param.name); });

// A refused open behind the dialog still says why and leaves the loaded save.
TEST(LargeSaveBusyRefusal, ARefusedLargeOpenStillTellsAndKeepsTheSave) {
    AppHost host;
    ASSERT_TRUE(host.start());
    ASSERT_TRUE(host.app->OpenDocumentFile(host.saveFile("good.sav", smallSave(3))));
    const QString bad = host.saveFile("bad.sav", std::vector<unsigned char>(4096, 0x7f));
    // A threshold of 1 puts the 4096-byte file over it, so the refused open still goes through the
    // busy dialog.
    host.doc().setBusyThreshold(1);
    // Cleared so the one box counted below is the refusal, not anything shown while the good save
    // opened.
    host.boxes.clear();
    BusyDialogWatch watch(&host.view());
    EXPECT_FALSE(host.app->OpenDocumentFile(bad));
    ASSERT_EQ(watch.seen().size(), 1u);
    EXPECT_EQ(watch.seen().front().text, "正在打开 bad.sav…");
    ASSERT_EQ(host.boxes.shown().size(), 1u);
    EXPECT_TRUE(host.boxes.shown().front().text.endsWith("文件类型错误"));
    // The three souls of good.sav are still listed after the refusal.
    EXPECT_EQ(host.rows(ids::kSoulList), 3);
}

}  // namespace
