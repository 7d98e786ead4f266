// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <string>

#include "app/app_host.h"
#include "platform/context_menu.h"
#include "platform/dialog_builder.h"
#include "platform/modal_dialog.h"
#include "platform/question_box.h"
#include "res/ids.h"
#include "save/save_layout.h"
#include "ui/basic_dialog.h"

namespace {

using namespace shell_fixture;

// An Ostrel save opened in the program, then the menu's save type set to Halvet:
// that choice is for the next open, the loaded save keeps its own layout.
TEST(SaveTypeSwitch, TheBasicPageKeepsTheLayoutOfTheLoadedSave) {
    AppHost host;
    ASSERT_TRUE(host.start());
    SaveBuilder builder(layout::kOstrel);
    const auto s = builder.shifts();
    for (int k = 1; k <= 5; ++k) builder.companion(k, 100 + k);
    for (int n = 1; n <= 150; ++n) builder.headerInt(layout::skillIdOffset(s, n), 80);
    builder.headerInt(layout::skillCountOffset(s), 150);  // also the probe: Ostrel
    host.chooser.openAnswers << host.saveFile("ostrel.sav", builder.build());
    host.action(ids::kFileOpen)->trigger();
    ASSERT_EQ(host.frame().messageText(), "Ostrel");

    platform::QuestionBoxRecorder readAgain;  // not now: No
    host.action(ids::kSaveTypeHalvet)->trigger();
    ASSERT_TRUE(host.checked(ids::kSaveTypeHalvet));
    ASSERT_EQ(readAgain.asked().size(), 1);

    CBasicDialog& page = *host.view().basicDialog();
    const auto press = [&page](int id) {
        auto* button = qobject_cast<QPushButton*>(platform::findControl(page, id));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    };
    press(ids::kBasicReload);
    EXPECT_EQ(page.valueList()->cellText(12, 0), "Fenwyre");
    EXPECT_EQ(page.valueList()->cellText(16, 1), "105");

    const SaveFile& save = host.doc().saveFile();
    const std::size_t halvetLast = layout::companionOffset(layout::kHalvet, 5);
    const std::int32_t skillUseThere = save.headerInt(halvetLast).value();
    page.valueList()->setCellText(16, 1, "4242");
    press(ids::kBasicApply);
    EXPECT_EQ(save.headerInt(layout::companionOffset(layout::kOstrel, 5)), 4242);
    EXPECT_EQ(save.headerInt(halvetLast), skillUseThere);

    // The Ostrel table holds 200 entries, so "增加" opens the picker.
    int pickers = 0;
    platform::ScopedDialogRunner runner([&pickers](QDialog&) {
        ++pickers;
        return static_cast<int>(ids::kCancel);
    });
    host.boxes.clear();
    platform::ScopedContextMenuChooser chooser([](const QMenu&, int) { return ids::kItemAdd; });
    CListCtrlEx* skills = page.skillList();
    QTest::mouseClick(skills->viewport(), Qt::RightButton, Qt::NoModifier,
                      skills->visualRect(skills->model()->index(0, 0)).center());
    EXPECT_EQ(pickers, 1);
    EXPECT_TRUE(host.boxes.texts().isEmpty()) << host.boxes.texts().join('|').toStdString();
    EXPECT_EQ(skills->rowCount(), 150);
}

std::vector<unsigned char> ostrelSave() {
    SaveBuilder builder(layout::kOstrel);
    builder.headerInt(layout::skillCountOffset(builder.shifts()), 150);  // the probe: Ostrel
    return builder.build();
}

std::vector<unsigned char> halvetSave() {
    SaveBuilder builder;
    builder.headerInt(layout::skillCountOffset(builder.shifts()), 20);
    return builder.build();
}

// Laid out as Ostrel, but its probe tells Halvet.
std::vector<unsigned char> ostrelLaidOutHalvetProbe() {
    SaveBuilder builder(layout::kOstrel);
    builder.headerInt(layout::skillCountOffset(builder.shifts()), 20);
    return builder.build();
}

std::vector<unsigned char> unknownSave() {
    SaveBuilder builder;
    builder.probe(500);
    return builder.build();
}

QString typePane(AppHost& host) {
    QLabel* pane = host.frame().statusPane(ids::kVariantIndicator);
    return pane != nullptr && pane->isVisibleTo(&host.frame()) ? pane->text() : QString("(hidden)");
}

// What an open with each save type says about a file, on the status pane and in a
// box when the chosen type is not the one the probe tells.
struct ForcedCase {
    const char* name;
    int typeCommand;
    std::vector<unsigned char> (*file)();
    const char* pane;
    const char* warning;  // "" for none
};

class SaveTypeOpen : public ::testing::TestWithParam<ForcedCase> {};

TEST_P(SaveTypeOpen, TheStatusPaneNamesTheTypeAndADisagreementIsTold) {
    const ForcedCase& c = GetParam();
    AppHost host;
    ASSERT_TRUE(host.start());
    EXPECT_EQ(typePane(host), "(hidden)");
    host.action(c.typeCommand)->trigger();
    const QString path = host.saveFile("game.sav", c.file());
    host.chooser.openAnswers << path;
    host.action(ids::kFileOpen)->trigger();
    ASSERT_EQ(host.doc().GetPathName(), path);
    EXPECT_EQ(typePane(host), QString::fromUtf8(c.pane));
    if (*c.warning == '\0') {
        EXPECT_TRUE(host.boxes.shown().empty()) << host.boxes.texts().join('|').toStdString();
    } else {
        ASSERT_EQ(host.boxes.shown().size(), 1u);
        EXPECT_EQ(host.boxes.shown().front().kind, platform::BoxKind::Warning);
        EXPECT_TRUE(host.boxes.texts().front().startsWith(path + QString::fromUtf8(c.warning)))
            << host.boxes.texts().front().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Types, SaveTypeOpen,
    ::testing::Values(
        ForcedCase{"AutoOstrel", ids::kSaveTypeAuto, ostrelSave, "Ostrel", ""},
        ForcedCase{"AutoHalvet", ids::kSaveTypeAuto, halvetSave, "Halvet", ""},
        ForcedCase{"ChosenAndAgreeing", ids::kSaveTypeOstrel, ostrelSave, "Ostrel（指定）", ""},
        ForcedCase{"HalvetOnOstrel", ids::kSaveTypeHalvet, ostrelSave,
                   "Halvet（指定，探测为 Ostrel）",
                   " 已按所选存档类型 Halvet 读入，但它的类型探测值 150 表明它是 Ostrel 存档。"},
        ForcedCase{"OstrelOnHalvet", ids::kSaveTypeOstrel, ostrelLaidOutHalvetProbe,
                   "Ostrel（指定，探测为 Halvet）",
                   " 已按所选存档类型 Ostrel 读入，但它的类型探测值 20 表明它是 Halvet 存档。"},
        ForcedCase{"ChosenOnUnknown", ids::kSaveTypeHalvet, unknownSave,
                   "Halvet（指定，探测为 未知）",
                   " 已按所选存档类型 Halvet 读入，但它的类型探测值 500 表明它是未知类型的存档。"}),
    [](const auto& info) { return std::string(info.param.name); });

// Choosing another type with a save loaded asks whether to read it again with that
// type; Yes reads it again, No leaves it for the next open. The type already chosen,
// or no save, asks nothing.
TEST(SaveTypeSwitch, ChoosingATypeOffersToReadTheSaveAgain) {
    AppHost host;
    ASSERT_TRUE(host.start());
    platform::QuestionBoxRecorder questions;
    host.action(ids::kSaveTypeOstrel)->trigger();  // nothing loaded yet
    EXPECT_TRUE(questions.asked().isEmpty());
    host.action(ids::kSaveTypeAuto)->trigger();

    const QString path = host.saveFile("ostrel.sav", ostrelSave());
    host.chooser.openAnswers << path;
    host.action(ids::kFileOpen)->trigger();
    ASSERT_EQ(typePane(host), "Ostrel");
    host.action(ids::kSaveTypeAuto)->trigger();  // already the choice
    EXPECT_TRUE(questions.asked().isEmpty());

    host.action(ids::kSaveTypeHalvet)->trigger();  // No
    ASSERT_EQ(questions.asked(),
              QStringList{QString::fromUtf8("用存档类型“Halvet”重新读取 ostrel.sav 吗？")});
    EXPECT_EQ(typePane(host), "Ostrel");
    EXPECT_TRUE(host.boxes.shown().empty());

    questions.answers << platform::Reply::Yes;
    host.action(ids::kSaveTypeAuto)->trigger();
    host.action(ids::kSaveTypeHalvet)->trigger();  // No again (the script ran out)
    EXPECT_EQ(questions.asked().size(), 3);
    questions.answers << platform::Reply::Yes;
    host.action(ids::kSaveTypeOstrel)->trigger();
    EXPECT_EQ(typePane(host), "Ostrel（指定）");
    EXPECT_TRUE(host.boxes.shown().empty());
    questions.answers << platform::Reply::Yes;
    host.action(ids::kSaveTypeHalvet)->trigger();
    EXPECT_EQ(typePane(host), "Halvet（指定，探测为 Ostrel）");
    EXPECT_EQ(host.boxes.shown().size(), 1u);
    EXPECT_EQ(host.doc().saveFile().variant(), layout::kHalvet);
}

}  // namespace
