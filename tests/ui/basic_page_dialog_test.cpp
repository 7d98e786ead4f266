// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "edit/basic_page_fixture.h"
#include "platform/context_menu.h"
#include "platform/dialog_builder.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "res/basic_page_texts.h"
#include "res/ids.h"
#include "save/save_file.h"
#include "settings/settings_file.h"
#include "settings/state_commands.h"
#include "support/case_printer.h"
#include "ui/basic_dialog.h"
#include "ui/combo_dialog.h"
#include "ui/list_ctrl_ex.h"

namespace {

using case_printer::PrintTo;

using namespace basic_page_test;

// A loaded save and the page showing it, as the view sets them up.
struct PageHost {
    // The save type is set before load, so parsing sees it; save is a reference into fx.editor,
    // valid because fx is declared before it and lives as long as the host.
    explicit PageHost(const SaveBuilder& builder, int saveType = AppState::kAutomatic,
                      const std::vector<std::int32_t>& equipIds = kEquipIds)
        : fx(layout::kHalvet, equipIds), save(fx.editor.save()) {
        fx.state.saveTypeSetting = saveType;
        load(builder);
        page = std::make_unique<CBasicDialog>(fx.catalogue);
        page->SetSaveHeader(&fx.editor);
        page->show();
        // The page is made the active window so that the simulated mouse clicks reach it.
        page->activateWindow();
        (void)QTest::qWaitForWindowActive(page.get());
    }
    // Closes the page before the unique_ptr destroys it.
    ~PageHost() { page->close(); }

    void load(const SaveBuilder& builder) {
        const auto image = builder.build();
        // parse reports success as 1; any other result throws, so a test fails at setup instead of
        // checking an unloaded page.
        if (fx.editor.parse(image) != 1) throw std::runtime_error("fixture save refused");
    }
    // Copies the header bytes so that whole-header comparisons can be made before and after a
    // command.
    std::vector<unsigned char> header() const {
        const auto bytes = save.headerBytes();
        return {bytes.begin(), bytes.end()};
    }
    std::int32_t word(std::size_t offset) const { return save.headerInt(offset).value(); }
    void press(int buttonId) {
        // Looks up the button by its control id; a missing or non-button control fails the test
        // instead of clicking null.
        auto* button = qobject_cast<QPushButton*>(platform::findControl(*page, buttonId));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    std::vector<std::string> column(const CListCtrlEx* list, int c) const {
        std::vector<std::string> texts;
        for (int r = 0; r < list->rowCount(); ++r) texts.push_back(list->cellText(r, c));
        return texts;
    }
    // Right-click on a row of the skill list (below the rows for -1) and choose
    // command id from the popup.
    void skillMenu(int id, int row = -1) {
        // While chooser lives, every popup is answered by this lambda, which records the position
        // it was given and returns id.
        platform::ScopedContextMenuChooser chooser([&](const QMenu&, int position) {
            menuPosition = position;
            return id;
        });
        CListCtrlEx* list = page->skillList();
        // Targets the centre of the row's first cell, or a point 30 pixels in and 5 above the
        // viewport's bottom edge.
        const QPoint at = row >= 0 ? list->visualRect(list->model()->index(row, 0)).center()
                                   : QPoint(30, list->viewport()->height() - 5);
        QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, at);
    }

    CatalogueFixture fx;
    const SaveFile& save;
    std::unique_ptr<CBasicDialog> page;
    // Stays -1 until a context menu has been answered.
    int menuPosition = -1;
};

// Stands in for the user in the picker: records what it was given, then picks the
// entry with value choose and types number, or cancels when choose is 0.
struct PickerUser {
    explicit PickerUser(std::int32_t chooseValue = 0, QString typed = {})
        : choose(chooseValue), number(std::move(typed)) {}

    std::int32_t choose;
    QString number;
    int runs = 0;
    std::int32_t valueIn = 0;
    std::int32_t numberIn = 0;
    int mode = 0;
    std::vector<std::int32_t> offered;

    // While this runner lives, a modal dialog runs this lambda instead of waiting for input; its
    // return value is the dialog's result.
    platform::ScopedDialogRunner runner{[this](QDialog& dialog) {
        ++runs;
        // The reference cast throws if a dialog other than the picker is run.
        auto& picker = dynamic_cast<CComboDialog&>(dialog);
        // Records the value, number and mode the page set before running the picker.
        valueIn = picker.m_nValue;
        numberIn = picker.m_nNumber;
        mode = picker.m_nMode;
        offered.clear();
        // Records every entry's data value in box order.
        for (int i = 0; i < picker.entryBox()->count(); ++i)
            offered.push_back(picker.entryBox()->itemData(i).toInt());
        // A choose of 0 cancels without touching the boxes.
        if (choose == 0) return int(ids::kCancel);
        // findData gives -1 for a value not offered, which leaves no entry selected.
        picker.entryBox()->setCurrentIndex(picker.entryBox()->findData(choose));
        picker.numberBox()->setText(number);
        auto* ok = qobject_cast<QPushButton*>(platform::findControl(dialog, ids::kOk));
        // OK is clicked so the picker's own handling sets the result returned here.
        QTest::mouseClick(ok, Qt::LeftButton);
        return dialog.result();
    }};
};

// Skills are given as id, level, uses, and equipment skills as id, level, exp; skill 150 is stored
// but not shown by the page.
SaveBuilder typicalSave(int variant = layout::kHalvet) {
    SaveBuilder builder(variant);
    builder.headerInt(layout::kPartyLevel, 10)
        .headerInt(layout::kMoney, 2500)
        .headerInt(layout::kDifficulty, 1)
        .skills({{80, 3, 30}, {150, 1, 1}, {250, 5, 50}})
        .equipSkills({{1, 4, 40}, {2, 6, 60}});
    return builder;
}

// ---- Loading and the two buttons ---------------------------------------------------------

TEST(BasicPage, CancelRestoresTheStoredValuesButNotAnEarlierOk) {
    // Row 0 of the value list shows the party level and row 4 the money.
    PageHost host(typicalSave());
    CListCtrlEx* values = host.page->valueList();
    EXPECT_EQ(values->cellText(0, 1), "10");
    EXPECT_EQ(values->cellText(4, 1), "2500");

    values->setCellText(0, 1, "55");
    host.page->skillList()->setCellText(0, 1, "9");
    // Stored difficulty 1 shows as index 2; index 3 is an unapplied change that Reload must drop.
    host.page->difficultyBox()->setCurrentIndex(3);
    host.press(ids::kBasicReload);
    EXPECT_EQ(values->cellText(0, 1), "10");
    EXPECT_EQ(host.page->skillList()->cellText(0, 1), "3");
    EXPECT_EQ(host.page->difficultyBox()->currentIndex(), 2);
    EXPECT_EQ(host.word(layout::kPartyLevel), 10);

    // After Apply, 55 is the stored value, so Reload brings back 55, not the unapplied 77.
    values->setCellText(0, 1, "55");
    host.press(ids::kBasicApply);
    values->setCellText(0, 1, "77");
    host.press(ids::kBasicReload);
    EXPECT_EQ(values->cellText(0, 1), "55");
    EXPECT_EQ(host.word(layout::kPartyLevel), 55);
}

TEST(BasicPage, TypedValueReachesTheHeaderOnOk) {
    PageHost host(typicalSave());
    CListCtrlEx* values = host.page->valueList();
    QWidget* viewport = values->viewport();
    // Clicks row 4, column 1 (money), which opens the cell editor.
    const QPoint cell = values->visualRect(values->model()->index(4, 1)).center();
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, cell);
    ASSERT_TRUE(values->cellEditor()->isVisible());
    // The cell keeps only the digits of the typed text: "-9x123" becomes 9123.
    QTest::keyClicks(const_cast<QLineEdit*>(values->cellEditor()), "-9x123");
    EXPECT_EQ(host.word(layout::kMoney), 2500);  // not before "确定"
    host.press(ids::kBasicApply);
    EXPECT_EQ(values->cellText(4, 1), "9123");
    EXPECT_EQ(host.word(layout::kMoney), 9123);
}

// firstOffset is the header offset of the first companion word; the words are 4 bytes apart, so
// the fifth is at firstOffset + 16 (57528 for Halvet).
struct CompanionCase {
    const char* name;
    int variant;
    const char* first;
    const char* last;
    std::size_t firstOffset;
};

class BasicPageCompanions : public ::testing::TestWithParam<CompanionCase> {};

TEST_P(BasicPageCompanions, RowsAndWordsFollowTheVariant) {
    const CompanionCase& c = GetParam();
    SaveBuilder builder(c.variant);
    // Companion k is given the value 100 + k, so rows 12 to 16 should read 101 to 105.
    for (int k = 1; k <= 5; ++k) builder.companion(k, 100 + k);
    if (c.variant != 0) builder.probe(150);
    PageHost host(builder);
    const CListCtrlEx* values = host.page->valueList();
    // The value list has 17 rows, and the five companions take rows 12 to 16.
    ASSERT_EQ(values->rowCount(), 17);
    EXPECT_EQ(values->cellText(12, 0), c.first);
    EXPECT_EQ(values->cellText(16, 0), c.last);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(values->cellText(11 + k, 1), std::to_string(100 + k));

    host.page->valueList()->setCellText(16, 1, "4242");
    host.press(ids::kBasicApply);
    EXPECT_EQ(host.word(c.firstOffset + 16), 4242);
}

INSTANTIATE_TEST_SUITE_P(Variants, BasicPageCompanions,
                         ::testing::Values(CompanionCase{"Halvet", 0, "Avrelle", "Eskarel", 57512},
                                           CompanionCase{"Ostrel", 1, "Fenwyre", "Jarvoss", 58072}),
                         [](const auto& info) { return std::string(info.param.name); });

// The save-type menu decides the next open only: the page keeps the layout the
// loaded header was measured with for its companions and its skill table.
TEST(BasicPage, ASaveTypeChosenAfterTheOpenLeavesTheLoadedLayout) {
    SaveBuilder builder(layout::kOstrel);
    const auto s = builder.shifts();
    for (int k = 1; k <= 5; ++k) builder.companion(k, 100 + k);
    for (int n = 1; n <= 150; ++n) builder.headerInt(layout::skillIdOffset(s, n), 80);
    // 150 skills are stored and counted, so the list shows 150 rows; a Halvet table would stop at
    // 100.
    builder.headerInt(layout::skillCountOffset(s), 150);  // also the probe: Ostrel
    PageHost host(builder);
    // In this Ostrel header, Halvet's fifth companion offset holds other data; its value is kept
    // to show Apply leaves it alone.
    const std::size_t halvetLast = layout::companionOffset(layout::kHalvet, 5);
    const std::int32_t skillUseThere = host.word(halvetLast);

    QTemporaryDir settingsDir;
    const SettingsFile settings(settingsDir.path().toStdString());
    // Switches the save type to Halvet after the open; the page must keep measuring the loaded
    // header as Ostrel.
    ASSERT_TRUE(stateCommands::apply(ids::kSaveTypeHalvet, host.fx.state, settings));
    host.press(ids::kBasicReload);

    CListCtrlEx* values = host.page->valueList();
    EXPECT_EQ(values->cellText(12, 0), "Fenwyre");
    EXPECT_EQ(values->cellText(16, 0), "Jarvoss");
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(values->cellText(11 + k, 1), std::to_string(100 + k));
    EXPECT_EQ(host.page->skillList()->rowCount(), 150);

    values->setCellText(16, 1, "4242");
    host.press(ids::kBasicApply);
    EXPECT_EQ(host.word(layout::companionOffset(layout::kOstrel, 5)), 4242);
    EXPECT_EQ(host.word(halvetLast), skillUseThere);

    // 150 of 200 entries: there is room, so the picker opens and the entry is added.
    PickerUser user{300, "2"};
    // MessageBoxRecorder collects message box texts, so the test can see that the add raised none.
    platform::MessageBoxRecorder boxes;
    host.skillMenu(ids::kItemAdd);
    EXPECT_EQ(user.runs, 1);
    EXPECT_TRUE(boxes.texts().isEmpty());
    // The count goes from 150 to 151, within Ostrel's 200 entries.
    EXPECT_EQ(host.word(layout::skillCountOffset(s)), 151);
    EXPECT_EQ(host.word(layout::skillIdOffset(s, 151)), 300);
    EXPECT_EQ(host.page->valueList()->cellText(16, 0), "Jarvoss");
}

class BasicPageRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(BasicPageRoundTrip, OkWithoutEditsLeavesTheHeaderByteIdentical) {
    const int variant = GetParam();
    SaveBuilder builder(variant);
    // Noise, tail words and odd entries (a negative level, an unknown id 999) must all survive an
    // Apply with no edits.
    builder.noise(17)
        .tailWords({5, 6, 7})
        .headerInt(layout::kDifficulty, 2)
        .skills({{79, 1, 2}, {80, -3, 4}, {120, 5, 6}, {250, 7, 8}, {999, 9, 10}})
        .equipSkills({{4, 1, 2}, {1, 3, 4}, {3, 5, 6}, {2, 7, 8}});
    PageHost host(builder, variant);
    const auto before = host.header();
    host.press(ids::kBasicApply);
    EXPECT_TRUE(host.header() == before);
    // A Reload followed by another Apply must also leave every byte as it was.
    host.press(ids::kBasicReload);
    host.press(ids::kBasicApply);
    EXPECT_TRUE(host.header() == before);
}

INSTANTIATE_TEST_SUITE_P(Variants, BasicPageRoundTrip,
                         ::testing::Values(layout::kHalvet, layout::kOstrel),
                         [](const auto& info) { return info.param == 0 ? "Halvet" : "Ostrel"; });

// ---- Skills and equipment skills ------------------------------------------------------------

TEST(BasicPage, SkillListShowsOnlyThePlayersSkills) {
    PageHost host(typicalSave());
    const CListCtrlEx* skills = host.page->skillList();
    EXPECT_EQ(host.column(skills, 0), (std::vector<std::string>{"skill80", "skill250"}));
    EXPECT_EQ(host.column(skills, 1), (std::vector<std::string>{"3", "5"}));
    EXPECT_EQ(host.column(skills, 2), (std::vector<std::string>{"30", "50"}));
}

TEST(BasicPage, EquipSkillTableIsRebuiltFromTheListInCatalogueOrder) {
    SaveBuilder builder;
    // 9 is not in the catalogue, 3 has level 0, 2 appears twice.
    builder.equipSkills({{2, 5, 50}, {9, 3, 3}, {3, 0, 7}, {1, 4, 40}, {2, 6, 60}});
    PageHost host(builder);
    const CListCtrlEx* equip = host.page->equipSkillList();
    // Rows follow the catalogue's equipment-skill order, not the save's: id 9 is dropped, 4
    // (absent from the save) is blank, and the duplicate 2 shows its later entry (6, 60).
    EXPECT_EQ(host.column(equip, 0),
              (std::vector<std::string>{"equip4", "equip1", "equip3", "equip2"}));
    EXPECT_EQ(host.column(equip, 1), (std::vector<std::string>{"", "4", "0", "6"}));
    EXPECT_EQ(host.column(equip, 2), (std::vector<std::string>{"", "40", "7", "60"}));

    // On Apply only entries with a non-zero level are written: 1 is now blank, 4 was blank and 3
    // has level 0, so only 2 is stored and the count is 1.
    host.page->equipSkillList()->setCellText(1, 1, "");  // clears skill 1
    host.press(ids::kBasicApply);
    const auto s = builder.shifts();
    EXPECT_EQ(host.word(layout::equipSkillCountOffset(s)), 1);
    EXPECT_EQ(host.word(layout::equipSkillIdOffset(s, 1)), 2);
    EXPECT_EQ(host.word(layout::equipSkillLevelOffset(s, 1)), 6);
    EXPECT_EQ(host.word(layout::equipSkillExpOffset(s, 1)), 60);
    // Every later entry up to 99 is reset to id -1, level 0 and exp 0.
    for (int n = 2; n <= 99; ++n) {
        EXPECT_EQ(host.word(layout::equipSkillIdOffset(s, n)), -1) << n;
        EXPECT_EQ(host.word(layout::equipSkillLevelOffset(s, n)), 0) << n;
        EXPECT_EQ(host.word(layout::equipSkillExpOffset(s, n)), 0) << n;
    }
    for (int reload = 0; reload < 3; ++reload) host.press(ids::kBasicReload);
    // Repeated reloads show only what was stored, so 3's level 0 is gone too.
    EXPECT_EQ(host.column(equip, 1), (std::vector<std::string>{"", "", "", "6"}));
}

TEST(BasicPage, DifficultyBoxShowsAndStoresTheFourDifficulties) {
    struct Case {
        std::int32_t stored;
        int shown;
        int picked;  // -1: leave the box alone
        std::int32_t after;
    };
    // The shown index is stored + 1 for -1 to 2; 7 or -5 shows -1, and Apply keeps such a value
    // unless an index is picked (index 2 stores 1).
    for (const Case c : {Case{-1, 0, -1, -1}, Case{2, 3, -1, 2}, Case{0, 1, 0, -1},
                         Case{7, -1, -1, 7}, Case{-5, -1, 2, 1}}) {
        PageHost host(SaveBuilder().headerInt(layout::kDifficulty, c.stored));
        QComboBox* box = host.page->difficultyBox();
        ASSERT_EQ(box->count(), 4);
        EXPECT_EQ(box->itemText(3).toStdString(), "极难");
        EXPECT_EQ(box->currentIndex(), c.shown) << "stored " << c.stored;
        if (c.picked >= 0) box->setCurrentIndex(c.picked);
        host.press(ids::kBasicApply);
        EXPECT_EQ(host.word(layout::kDifficulty), c.after) << "stored " << c.stored;
    }
}

// ---- Skill commands -----------------------------------------------------------------------

TEST(BasicPage, AddOffersUnlearnedSkillsAndAppendsTheChoice) {
    SaveBuilder builder = typicalSave();
    // A uses value in the fourth entry, which Add must keep when it writes the id and level there.
    builder.headerInt(layout::skillUsesOffset(builder.shifts(), 4), 77);
    PageHost host(builder);
    // The pending edit is written to the header before the picker's change, so both reach it.
    host.page->valueList()->setCellText(0, 1, "12");  // pending, written first

    PickerUser user{300, "9"};
    host.skillMenu(ids::kItemAdd);
    EXPECT_EQ(host.menuPosition, ids::kPopupSkills);
    ASSERT_EQ(user.runs, 1);
    // Add opens the picker in mode 3 with value 0 and number 1; only the unlearned 99 and 300 are
    // offered, not 80 or 250.
    EXPECT_EQ(user.mode, 3);
    EXPECT_EQ(user.valueIn, 0);
    EXPECT_EQ(user.numberIn, 1);
    EXPECT_EQ(user.offered, (std::vector<std::int32_t>{99, 300}));

    const auto s = builder.shifts();
    EXPECT_EQ(host.word(layout::kPartyLevel), 12);
    // The count goes from 3 to 4: the new entry follows all three stored entries, including 150,
    // which the list does not show.
    EXPECT_EQ(host.word(layout::skillCountOffset(s)), 4);
    EXPECT_EQ(host.word(layout::skillIdOffset(s, 4)), 300);
    EXPECT_EQ(host.word(layout::skillLevelOffset(s, 4)), 9);
    EXPECT_EQ(host.word(layout::skillUsesOffset(s, 4)), 77);
    EXPECT_EQ(host.column(host.page->skillList(), 0),
              (std::vector<std::string>{"skill80", "skill250", "skill300"}));
}

// The row a skill command made or changed is in view and selected alone, wherever
// the list was scrolled.
TEST(BasicPage, TheAddedOrModifiedSkillIsShownAndSelected) {
    struct Case {
        const char* name;
        int command;
        int row;  // the row modified, or -1
        std::int32_t choice;
        int expectedRow;
    };
    for (const Case c : {Case{"AddBelowTheFold", ids::kItemAdd, -1, 300, 60},
                         Case{"ModifyNearTheEnd", ids::kItemModify, 58, 300, 58}}) {
        SCOPED_TRACE(c.name);
        SaveBuilder builder;
        std::vector<SaveBuilder::Skill> skills(60, {80, 1, 1});
        builder.skills(skills);
        PageHost host(builder);
        CListCtrlEx* list = host.page->skillList();
        ASSERT_EQ(list->rowCount(), 60);
        if (c.row >= 0) {
            // Scrolling to the top leaves row 60, where Add appends, out of view until the page
            // scrolls to it.
            list->moveToRow(c.row);
        } else {
            list->moveToRow(0);
        }
        PickerUser user{c.choice, "7"};
        host.skillMenu(c.command, c.row >= 0 ? c.row : 0);
        ASSERT_EQ(user.runs, 1);
        // Pending events run so that the scroll and selection are done before they are checked.
        QApplication::processEvents();
        EXPECT_EQ(list->cellText(c.expectedRow, 0), "skill300");
        // Exactly one row is selected; SelectedRow(1) gives the first and only one.
        EXPECT_EQ(list->CollectSelectedRows(), 1);
        EXPECT_EQ(list->SelectedRow(1), c.expectedRow);
        EXPECT_EQ(list->currentIndex().row(), c.expectedRow);
        const QRect cell = list->visualRect(list->model()->index(c.expectedRow, 0));
        EXPECT_TRUE(list->viewport()->rect().contains(cell)) << "row out of view";
    }
}

TEST(BasicPage, ModifyReplacesTheFirstSelectedRowsSkillAndLevel) {
    SaveBuilder builder = typicalSave();
    PageHost host(builder);
    CListCtrlEx* skills = host.page->skillList();
    // Pending level edits are written first, so the picker opens with 8 as its number.
    skills->setCellText(1, 1, "8");  // the level shown in the picker, written first

    PickerUser user{300, "40"};
    host.skillMenu(ids::kItemModify, 1);
    ASSERT_EQ(user.runs, 1);
    // Row 1 holds skill 250, the third stored entry; it is offered along with the unlearned skills
    // so it can be kept.
    EXPECT_EQ(user.valueIn, 250);
    EXPECT_EQ(user.numberIn, 8);
    EXPECT_EQ(user.offered, (std::vector<std::int32_t>{99, 250, 300}));

    const auto s = builder.shifts();
    EXPECT_EQ(host.word(layout::skillCountOffset(s)), 3);
    EXPECT_EQ(host.word(layout::skillIdOffset(s, 3)), 300);
    EXPECT_EQ(host.word(layout::skillLevelOffset(s, 3)), 40);
    // Modify replaces the id and level only: the uses 50 stay, and entry 2 (150) is untouched.
    EXPECT_EQ(host.word(layout::skillUsesOffset(s, 3)), 50);
    EXPECT_EQ(host.word(layout::skillIdOffset(s, 2)), 150);
    EXPECT_EQ(host.column(skills, 0), (std::vector<std::string>{"skill80", "skill300"}));
}

TEST(BasicPage, ModifyWithoutSelectionAndACancelledPickerOnlyWriteThePage) {
    PageHost host(typicalSave());
    PickerUser user;  // cancels
    host.page->valueList()->setCellText(0, 1, "21");
    // With no row selected, Modify opens no picker but still writes the page's pending edits.
    host.skillMenu(ids::kItemModify);
    EXPECT_EQ(user.runs, 0);
    EXPECT_EQ(host.word(layout::kPartyLevel), 21);

    const auto before = host.header();
    host.page->skillList()->setCellText(0, 2, "31");
    // A cancelled Add still writes the pending uses edit, and that word is the only change in the
    // header.
    host.skillMenu(ids::kItemAdd);
    EXPECT_EQ(user.runs, 1);
    EXPECT_EQ(host.word(layout::skillUsesOffset({}, 1)), 31);
    auto expected = before;
    binary::writeInt32(expected, layout::skillUsesOffset({}, 1), 31);
    EXPECT_TRUE(host.header() == expected);
}

// ---- Full tables, damaged counts, no save ----------------------------------------------------

TEST(BasicPage, AddOnAFullSkillTableTellsTheUserAndChangesNothing) {
    struct Case {
        const char* name;
        int variant;
        std::int32_t count;
    };
    // 100 entries fill Halvet's table and 200 fill Ostrel's; a damaged count of 70000 counts as
    // full too.
    for (const Case c : {Case{"Halvet full", 0, 100}, Case{"Ostrel full", 1, 200},
                         Case{"Halvet damaged", 0, 70000}}) {
        SCOPED_TRACE(c.name);
        SaveBuilder builder(c.variant);
        builder.headerInt(layout::skillCountOffset(builder.shifts()), c.count);
        PageHost host(builder, c.variant);
        const auto before = host.header();
        platform::MessageBoxRecorder boxes;
        PickerUser user{250, "9"};
        host.skillMenu(ids::kItemAdd);
        EXPECT_EQ(user.runs, 0);
        // A full table shows kSkillTableFull, opens no picker and writes nothing.
        EXPECT_EQ(boxes.texts(), QStringList{basic_page_texts::kSkillTableFull});
        EXPECT_TRUE(host.header() == before);
    }
}

TEST(BasicPage, OkWithMoreLevelledEquipSkillsThanSlotsKeepsTheFirst99AndSaysSo) {
    std::vector<std::int32_t> ids;
    for (std::int32_t id = 1; id <= 105; ++id) ids.push_back(id);
    SaveBuilder builder = SaveBuilder().noise(5);
    PageHost host(builder, AppState::kAutomatic, ids);
    CListCtrlEx* equip = host.page->equipSkillList();
    ASSERT_EQ(equip->rowCount(), 105);
    // All 105 catalogue equipment skills get a level, 6 more than the 99 entries the table holds.
    for (int r = 0; r < 105; ++r) equip->setCellText(r, 1, "3");
    const auto before = host.header();

    platform::MessageBoxRecorder boxes;
    host.press(ids::kBasicApply);
    EXPECT_EQ(boxes.texts(), QStringList{basic_page_texts::kEquipSkillTableFull});
    const auto s = builder.shifts();
    // The first 99 in catalogue order are written, so the 99th entry is id 99, and the box says
    // the table is full.
    EXPECT_EQ(host.word(layout::equipSkillCountOffset(s)), 99);
    EXPECT_EQ(host.word(layout::equipSkillIdOffset(s, 99)), 99);
    // The words a 100th entry would have taken keep what they held.
    for (std::size_t offset :
         {layout::equipSkillIdOffset(s, 100), layout::equipSkillLevelOffset(s, 100),
          layout::equipSkillExpOffset(s, 100)}) {
        EXPECT_EQ(host.word(offset), wordAt(before, offset)) << offset;
    }
}

TEST(BasicPage, DamagedCountsShowNoMoreThanTheirTables) {
    SaveBuilder builder;
    const auto s = builder.shifts();
    for (int n = 1; n <= 150; ++n) builder.headerInt(layout::skillIdOffset(s, n), 80);
    builder.headerInt(layout::skillCountOffset(s), 99999)
        .headerInt(layout::equipSkillCountOffset(s), -7);
    PageHost host(builder, layout::kHalvet);  // the probe alone would refuse the file
    // A count of 99999 is shown as Halvet's 100 rows, and a count of -7 shows no equipment-skill
    // levels.
    EXPECT_EQ(host.page->skillList()->rowCount(), 100);
    EXPECT_EQ(host.column(host.page->equipSkillList(), 1),
              (std::vector<std::string>{"", "", "", ""}));
    const auto before = host.header();
    host.press(ids::kBasicApply);
    // The skill count word keeps 99999; Apply rewrites only the equipment-skill count.
    auto expected = before;  // the only change: the equip-skill count becomes 0
    binary::writeInt32(expected, layout::equipSkillCountOffset(s), 0);
    EXPECT_TRUE(host.header() == expected);
}

TEST(BasicPage, WithoutASaveThePageIsEmptyAndCommandsDoNothing) {
    PageHost host(typicalSave());
    host.page->SetSaveHeader(nullptr);
    const CListCtrlEx* values = host.page->valueList();
    // Without a save, the names still fill the value list, every value cell is empty, and the
    // difficulty box selects nothing.
    ASSERT_EQ(values->rowCount(), 17);
    EXPECT_EQ(values->cellText(0, 0), "等级");
    EXPECT_EQ(host.column(values, 1), std::vector<std::string>(17, ""));
    EXPECT_EQ(host.page->skillList()->rowCount(), 0);
    // The four catalogue equipment skills still give four rows.
    EXPECT_EQ(host.page->equipSkillList()->rowCount(), 4);
    EXPECT_EQ(host.page->difficultyBox()->currentIndex(), -1);
    // ExchangeSave reports 0 when there is no save to read from or write to.
    EXPECT_EQ(host.page->ExchangeSave(true), 0);

    // A save without a header counts as none.
    SaveEditor empty;
    // A save with no header counts as none: Apply, Reload and Add do nothing, the typed 44 stays
    // in the page, and fx.editor's level stays 10.
    host.page->SetSaveHeader(&empty);
    host.page->valueList()->setCellText(0, 1, "44");
    PickerUser user{250, "9"};
    host.press(ids::kBasicApply);
    host.press(ids::kBasicReload);
    host.skillMenu(ids::kItemAdd);
    EXPECT_EQ(user.runs, 0);
    EXPECT_EQ(host.page->ExchangeSave(false), 0);
    EXPECT_EQ(host.page->valueList()->cellText(0, 1), "44");
    EXPECT_EQ(host.word(layout::kPartyLevel), 10);
    // The page is detached before empty, a local, is destroyed.
    host.page->SetSaveHeader(nullptr);
}

// Everything a page shows of its lists and box, with the widths of its columns.
std::vector<std::string> pageContents(const CBasicDialog& page) {
    std::vector<std::string> contents;
    for (const CListCtrlEx* list : {page.valueList(), page.skillList(), page.equipSkillList()}) {
        contents.push_back("rows " + std::to_string(list->rowCount()));
        for (int c = 0; c < list->columnCount(); ++c)
            contents.push_back("width " + std::to_string(list->columnWidth(c)));
        for (int r = 0; r < list->rowCount(); ++r)
            for (int c = 0; c < list->columnCount(); ++c) contents.push_back(list->cellText(r, c));
    }
    contents.push_back("difficulty " + std::to_string(page.difficultyBox()->currentIndex()));
    return contents;
}

// A page made empty for the save's header that follows (as the view makes its page)
// shows what a page first filled as without a save shows once given the header: the
// same rows, cells, column widths, box and picture, in either script.
TEST(BasicPage, APageFilledOnlyFromTheHeaderShowsWhatOneFilledTwiceShows) {
    const struct {
        const char* name;
        bool withSave;
        int script;
    } cases[] = {
        {"save, simplified", true, 0},
        {"save, traditional", true, 1},
        {"no save", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CatalogueFixture fx(layout::kHalvet, kEquipIds);
        if (c.withSave) {
            const auto image = typicalSave().build();
            ASSERT_EQ(fx.editor.parse(image), 1);
        }
        SaveEditor* editor = c.withSave ? &fx.editor : nullptr;
        // twice is filled as without a save and then given the header; once starts with
        // Start::ForSaveHeader, so it is filled only from the header.
        CBasicDialog twice(fx.catalogue, c.script, nullptr);
        twice.SetSaveHeader(editor, c.script);
        CBasicDialog once(fx.catalogue, c.script, nullptr, CBasicDialog::Start::ForSaveHeader);
        once.SetSaveHeader(editor, c.script);
        EXPECT_EQ(pageContents(once), pageContents(twice));
        // Filling from the header alone must not leave edits marked as unstored.
        EXPECT_FALSE(once.hasUnstoredEdits());
        // Each on its own, so that both are the active window when drawn.
        const auto picture = [](CBasicDialog& page) {
            // Both pages get the same size and are shown and drawn one at a time, so the grabbed
            // pictures can be compared pixel for pixel.
            page.resize(700, 400);
            page.show();
            QApplication::processEvents();
            QImage image = page.grab().toImage();
            page.hide();
            return image;
        };
        EXPECT_EQ(picture(once), picture(twice));
        // With the typical save the skill list holds the two shown skills, and without a save it
        // is empty.
        EXPECT_EQ(once.skillList()->rowCount(), c.withSave ? 2 : 0);
    }
}

}  // namespace
