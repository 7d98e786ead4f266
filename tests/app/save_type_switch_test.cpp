#include <gtest/gtest.h>

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <string>

#include "app/app_host.h"
#include "platform/context_menu.h"
#include "platform/dialog_builder.h"
#include "platform/modal_dialog.h"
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

    host.action(ids::kSaveTypeHalvet)->trigger();
    ASSERT_TRUE(host.checked(ids::kSaveTypeHalvet));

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

}  // namespace
