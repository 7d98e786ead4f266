// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/combo_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/game_catalogue.h"
#include "platform/dialog_builder.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "res/ids.h"
#include "support/temp_data_root.h"
#include "tests/ui/list_test_host.h"
#include "ui/pick_entry.h"

namespace {

// The user's side of the picker: real keys and clicks on its controls.
struct PickerHand {
    CComboDialog& dialog;

    // The category box is reached through the dialog's member, the other two through accessors;
    // each is handed back as a reference, so the calls below act on the live controls of the shown
    // dialog.
    QComboBox& categories() const { return *dialog.m_cbCategory; }
    QComboBox& entries() const { return *dialog.entryBox(); }
    QLineEdit& number() const { return *dialog.numberBox(); }

    // Moves a closed drop-down list from its first entry down by steps.
    static void chooseByKeys(QComboBox& box, int steps) {
        // Focus comes first so the keys reach this box; Home then makes steps an absolute index,
        // e.g. steps 3 always lands on the fourth entry whatever was current before.
        box.setFocus();
        QTest::keyClick(&box, Qt::Key_Home);
        for (int i = 0; i < steps; ++i) QTest::keyClick(&box, Qt::Key_Down);
    }
    void typeNumber(const char* text) const {
        // Clearing by select-all and Delete goes through the same key path a user takes, so typing
        // "30" over a shown "0" leaves "30", not "030".
        number().setFocus();
        number().selectAll();
        QTest::keyClick(&number(), Qt::Key_Delete);
        QTest::keyClicks(&number(), text);
    }
    void click(int buttonId) const {
        // ASSERT_NE inside a void helper leaves only this helper, so the calling test goes on
        // after the failure is recorded.
        auto* button = qobject_cast<QPushButton*>(platform::findControl(dialog, buttonId));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Lists every item in box order, so a test can compare the whole offered list, including an
    // empty one after filtering.
    std::vector<std::string> entryTexts() const {
        std::vector<std::string> out;
        for (int i = 0; i < entries().count(); ++i)
            out.push_back(entries().itemText(i).toStdString());
        return out;
    }
};

// Runs the dialog with a hand that acts, then ends it with Cancel if it is still open.
int runWith(CComboDialog& dialog, const std::function<void(PickerHand&)>& act) {
    // The runner's callback receives the shown dialog, so act works while the modal run is live;
    // if act leaves it open, say after a refused OK, Cancel closes it so execDialog returns
    // instead of blocking the test.
    platform::ScopedDialogRunner runner([&](QDialog& shown) {
        PickerHand hand{static_cast<CComboDialog&>(shown)};
        act(hand);
        if (shown.isVisible()) hand.click(ids::kCancel);
        // This result is what execDialog hands back below, ids::kOk or ids::kCancel in these
        // tests.
        return shown.result();
    });
    return platform::execDialog(dialog);
}

class ComboDialogTest : public ::testing::Test {
  protected:
    ComboDialogTest() {
        // The same names in both scripts' sets.
        for (int script : {0, 1}) {
            // Both script sets get identical lists, so entry names read the same under either
            // script and only texts built into the dialog can differ, which the traditional-script
            // tests rely on.
            root.writeList(0, script, "SoulDataList.dat",
                           "101 blade 0 0 0 0 0 x\n102 sword 0 0 0 1 0 x\n103 palm 0 0 0 3 0 x\n");
            // Six skills with ids 79 to 1000; with nothing excluded, mode 3 offers only fist (80),
            // heal (85) and wind (201), as the filter test shows.
            root.writeList(0, script, "SkillDataList.dat",
                           "79 1 low 0 t 0 0\n80 1 fist 0 t 0 0\n85 1 heal 0 t 0 1\n"
                           "150 1 game 0 t 0 0\n201 1 wind 0 t 0 2\n1000 1 top 0 t 0 0\n");
            root.writeList(0, script, "ItemSkillDataList.txt",
                           "0 1 strength u\n2 5 blade-level u\n2 7 fist-level u\n4 2 ratio u\n");
        }
        catalogue.setDataRoot(root.path());
        // Script 0 is loaded by default; tests that need script 1 reload with load(0, 1) before
        // building a dialog.
        catalogue.load(0, 0);
    }

    TempDataRoot root;
    GameCatalogue catalogue;
};

TEST_F(ComboDialogTest, FreshDialogHasNoValue) {
    CComboDialog dialog(catalogue);
    // -1 and a null excluded pointer are the starting state, before a caller sets the fields.
    EXPECT_EQ(dialog.m_nValue, -1);
    EXPECT_EQ(dialog.m_pExcluded, nullptr);
}

TEST_F(ComboDialogTest, CaptionSaysWhatIsChosen) {
    const struct {
        int mode;
        const char* caption;
    } rows[] = {{2, "选择武魂"}, {3, "选择技能"}, {10, "选择物品属性"}, {7, "选择"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        CComboDialog dialog(catalogue);
        dialog.m_nMode = row.mode;
        QString shown;
        runWith(dialog, [&shown](PickerHand& hand) { shown = hand.dialog.windowTitle(); });
        EXPECT_EQ(shown.toStdString(), row.caption);
    }
    // After reloading with script 1 the same mode 3 caption is shown in traditional characters.
    catalogue.load(0, 1);
    CComboDialog dialog(catalogue);
    dialog.m_nMode = 3;
    QString shown;
    runWith(dialog, [&shown](PickerHand& hand) { shown = hand.dialog.windowTitle(); });
    EXPECT_EQ(shown.toStdString(), "選擇技能");
}

TEST_F(ComboDialogTest, AltLettersPressTheButtons) {
    const struct {
        Qt::Key key;
        int result;
    } rows[] = {{Qt::Key_O, ids::kOk}, {Qt::Key_C, ids::kCancel}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.result);
        CComboDialog dialog(catalogue);
        // 102 is sword, a valid soul, so an accepted OK keeps the value; only the run's result
        // tells the two buttons apart.
        dialog.m_nMode = 2;
        dialog.m_nValue = 102;
        dialog.m_nNumber = 3;
        const int result = runWith(dialog, [&row](PickerHand& hand) {
            hand.dialog.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&hand.dialog));
            auto* cancel =
                qobject_cast<QPushButton*>(platform::findControl(hand.dialog, ids::kCancel));
            ASSERT_NE(cancel, nullptr);
            EXPECT_EQ(cancel->accessibleName().toStdString(), "取消");
            // The key goes to the focused widget, as a user's would, not to a button; the wait
            // below is needed because the button acts only after showing itself pressed.
            QTest::keyClick(hand.dialog.focusWidget(), row.key, Qt::AltModifier);
            // A button pressed by its key shows itself down a moment before it acts.
            EXPECT_TRUE(list_test::waitFor([&hand] { return !hand.dialog.isVisible(); }, 5000));
        });
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(dialog.m_nValue, 102);
    }
}

TEST_F(ComboDialogTest, SkillLevelCategoryThenEntryAndNumber) {
    CComboDialog dialog(catalogue);
    dialog.m_nMode = 10;
    dialog.m_nValue = 0;
    dialog.m_nNumber = 0;
    const int result = runWith(dialog, [](PickerHand& hand) {
        // Mode 10 opens on the first category, 全部 (all), listing every ItemSkillDataList row with
        // none selected, since value 0 matches no entry.
        EXPECT_EQ(hand.categories().count(), 7);
        EXPECT_EQ(hand.categories().currentText().toStdString(), "全部");
        EXPECT_EQ(hand.entries().count(), 4);
        EXPECT_EQ(hand.entries().currentIndex(), -1);
        EXPECT_EQ(hand.number().text().toStdString(), "0");

        // The fourth category narrows the list to the two level rows.
        PickerHand::chooseByKeys(hand.categories(), 3);
        EXPECT_EQ(hand.categories().currentText().toStdString(), "技能级数");
        EXPECT_EQ(hand.entryTexts(), (std::vector<std::string>{"blade-level", "fist-level"}));

        // Steps 0 takes the first entry, blade-level.
        PickerHand::chooseByKeys(hand.entries(), 0);
        hand.typeNumber("30");
        hand.click(ids::kOk);
    });
    EXPECT_EQ(result, ids::kOk);
    // 131077 equals 2 * 65536 + 5, the first two numbers of the blade-level row; the pickEntry
    // test below preselects blade-level from this same value.
    EXPECT_EQ(dialog.m_nValue, 131077);
    EXPECT_EQ(dialog.m_nNumber, 30);
}

TEST_F(ComboDialogTest, OkWithoutChoiceWarnsAndStaysOpen) {
    platform::MessageBoxRecorder boxes;
    CComboDialog dialog(catalogue);
    dialog.m_nMode = 2;
    dialog.m_nValue = 0;  // no soul has id 0
    dialog.m_nNumber = 4;
    const int result = runWith(dialog, [&](PickerHand& hand) {
        // No soul has id 0, so nothing is preselected.
        EXPECT_EQ(hand.entries().currentIndex(), -1);
        hand.click(ids::kOk);
        EXPECT_TRUE(hand.dialog.isVisible());
        // OK without a choice shows one warning parented on the dialog and keeps it open; runWith
        // then presses Cancel, which is why the result is kCancel and both fields keep their
        // starting values.
        EXPECT_EQ(boxes.texts(), QStringList{"选择错误"});
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(boxes.shown()[0].parent, &hand.dialog);
    });
    EXPECT_EQ(result, ids::kCancel);
    EXPECT_EQ(dialog.m_nValue, 0);
    EXPECT_EQ(dialog.m_nNumber, 4);
}

TEST_F(ComboDialogTest, TraditionalScriptConvertsBuiltInTextsOnly) {
    catalogue.load(0, 1);
    platform::MessageBoxRecorder boxes;
    CComboDialog dialog(catalogue);
    dialog.m_nMode = 2;
    dialog.m_nValue = 0;
    runWith(dialog, [](PickerHand& hand) {
        // Category names are built into the dialog and come out in traditional characters; entry
        // names come from the data files and are shown as written.
        EXPECT_EQ(hand.categories().itemText(2).toStdString(), "劍");
        EXPECT_EQ(hand.entries().itemText(0).toStdString(), "blade");
        hand.click(ids::kOk);
    });
    // The warning follows the script as well.
    EXPECT_EQ(boxes.texts(), QStringList{"選擇錯誤"});
}

TEST_F(ComboDialogTest, CurrentValuePreselectedAndFollowedThroughCategories) {
    CComboDialog dialog(catalogue);
    dialog.m_nMode = 2;
    dialog.m_nValue = 102;
    dialog.m_nNumber = -5;
    const int result = runWith(dialog, [](PickerHand& hand) {
        EXPECT_EQ(hand.entries().currentText().toStdString(), "sword");
        EXPECT_EQ(hand.number().text().toStdString(), "-5");
        PickerHand::chooseByKeys(hand.categories(), 1);  // "刀": no sword there
        EXPECT_EQ(hand.entryTexts(), (std::vector<std::string>{"blade"}));
        // Sword is not in this category, so the selection is cleared rather than moved to blade.
        EXPECT_EQ(hand.entries().currentIndex(), -1);
        PickerHand::chooseByKeys(hand.categories(), 2);  // "剑"
        // Back in the category holding sword, the dialog reselects it from m_nValue, which the
        // category changes left alone.
        EXPECT_EQ(hand.entries().currentText().toStdString(), "sword");
        hand.click(ids::kOk);
    });
    EXPECT_EQ(result, ids::kOk);
    EXPECT_EQ(dialog.m_nValue, 102);
    // A negative number passes through unchanged.
    EXPECT_EQ(dialog.m_nNumber, -5);
}

TEST_F(ComboDialogTest, NumberWithoutLeadingDigitsIsZero) {
    CComboDialog dialog(catalogue);
    dialog.m_nMode = 2;
    dialog.m_nValue = 101;
    dialog.m_nNumber = 9;
    runWith(dialog, [](PickerHand& hand) {
        // Only leading digits count, so "x12" gives 0, while the chosen soul 101 is kept.
        hand.typeNumber("x12");
        hand.click(ids::kOk);
    });
    EXPECT_EQ(dialog.m_nValue, 101);
    EXPECT_EQ(dialog.m_nNumber, 0);
}

TEST_F(ComboDialogTest, LearnedSkillsLeftOutWithinTheGivenCapacity) {
    // The count claims more ids than the list holds; the word after it is not the list's.
    const std::array<std::int32_t, 4> block{7, 85, 80, 201};
    CComboDialog dialog(catalogue);
    dialog.m_nMode = 3;
    dialog.m_nValue = 0;
    dialog.m_pExcluded = block.data();
    dialog.m_nExcludedCapacity = 3;
    runWith(dialog, [](PickerHand& hand) {
        // With fist (80) and heal (85) left out only wind remains, and wind being offered shows
        // 201 was not taken as learned.
        EXPECT_EQ(hand.entryTexts(), (std::vector<std::string>{"wind"}));
    });
    dialog.m_nValue = 85;  // the skill being changed stays on offer
    runWith(dialog, [](PickerHand& hand) {
        EXPECT_EQ(hand.entryTexts(), (std::vector<std::string>{"heal", "wind"}));
        // heal is the current value, so it is both offered and preselected.
        EXPECT_EQ(hand.entries().currentIndex(), 0);
    });
}

TEST_F(ComboDialogTest, EveryRunStartsFromAll) {
    CComboDialog dialog(catalogue);
    dialog.m_nMode = 10;
    dialog.m_nValue = 0;
    // Cancel ends this run with the category box left on its sixth entry.
    runWith(dialog, [](PickerHand& hand) { PickerHand::chooseByKeys(hand.categories(), 5); });
    runWith(dialog, [](PickerHand& hand) {
        // The next run is back on the first category with the full list of four.
        EXPECT_EQ(hand.categories().currentIndex(), 0);
        EXPECT_EQ(hand.categories().count(), 7);
        EXPECT_EQ(hand.entries().count(), 4);
    });
}

TEST_F(ComboDialogTest, TypedFilterNarrowsWithTheCategoryAndEnterTakesTheFirstMatch) {
    platform::MessageBoxRecorder boxes;  // a refused OK shows a box; none may come
    CComboDialog dialog(catalogue);
    dialog.m_nMode = 3;
    dialog.m_nValue = 201;
    dialog.m_nNumber = 1;
    const int result = runWith(dialog, [](PickerHand& hand) {
        QLineEdit& filter = *hand.dialog.filterBox();
        // The filter has focus from the start, so typed letters go to it, not to the entry box.
        EXPECT_EQ(hand.dialog.focusWidget(), &filter) << "typing starts in the filter";
        EXPECT_EQ(filter.accessibleName().toStdString(), "筛选");
        EXPECT_FALSE(filter.placeholderText().isEmpty());
        // Each step types into the box and reads the entries and the selected one.
        const struct {
            const char* keys;  // null: one backspace
            std::vector<std::string> entries;
            const char* selected;
        } steps[] = {
            {"I", {"fist", "wind"}, "fist"},  // the first match, not the current value
            {"n", {"wind"}, "wind"},         {"d", {"wind"}, "wind"}, {"x", {}, ""},
            {nullptr, {"wind"}, "wind"},
        };
        for (const auto& step : steps) {
            SCOPED_TRACE(step.keys != nullptr ? step.keys : "backspace");
            if (step.keys != nullptr) {
                QTest::keyClicks(&filter, step.keys);
            } else {
                QTest::keyClick(&filter, Qt::Key_Backspace);
            }
            EXPECT_EQ(hand.entryTexts(), step.entries);
            EXPECT_EQ(hand.entries().currentText().toStdString(), step.selected);
        }
        // Clearing the filter restores all three skills and reselects the current value 201.
        filter.clear();
        EXPECT_EQ(hand.entryTexts(), (std::vector<std::string>{"fist", "heal", "wind"}));
        EXPECT_EQ(hand.entries().currentText().toStdString(), "wind") << "preselection again";

        // Ids are not shown, so digits find nothing here; the category still applies.
        QTest::keyClicks(&filter, "8");
        EXPECT_TRUE(hand.entryTexts().empty());
        // An empty list shows a placeholder saying there is no match; it goes away once something
        // matches again.
        EXPECT_EQ(hand.entries().placeholderText().toStdString(), "无匹配项");
        QTest::keyClick(&filter, Qt::Key_Backspace);
        QTest::keyClicks(&filter, "a");
        EXPECT_EQ(hand.entryTexts(), (std::vector<std::string>{"heal"}));
        EXPECT_TRUE(hand.entries().placeholderText().isEmpty());
        QTest::keyClick(&filter, Qt::Key_Backspace);
        QTest::keyClicks(&filter, "e");
        // "e" again matches only heal, since fist and wind hold no e.
        EXPECT_EQ(hand.entryTexts(), (std::vector<std::string>{"heal"}));
        // Choosing a category keeps the filter, so the list holds only entries passing both the
        // category and the text.
        PickerHand::chooseByKeys(hand.categories(), 2);  // "治疗"
        EXPECT_EQ(hand.entryTexts(), (std::vector<std::string>{"heal"}));
        EXPECT_EQ(hand.entries().currentText().toStdString(), "heal");
        filter.setFocus();
        // Return in the filter acts as OK on the selected entry, heal, and closes the dialog with
        // no warning.
        QTest::keyClick(&filter, Qt::Key_Return);
        EXPECT_FALSE(hand.dialog.isVisible());
    });
    EXPECT_EQ(result, ids::kOk);
    EXPECT_TRUE(boxes.shown().empty());
    // heal's id 85 replaces 201; the number was never touched and stays 1.
    EXPECT_EQ(dialog.m_nValue, 85);
    EXPECT_EQ(dialog.m_nNumber, 1);

    // The next run starts with an empty filter again.
    runWith(dialog, [](PickerHand& hand) {
        // The filter is emptied for each run, so all three skills are back and heal, now the
        // current value, is preselected.
        EXPECT_TRUE(hand.dialog.filterBox()->text().isEmpty());
        EXPECT_EQ(hand.entries().count(), 3);
        EXPECT_EQ(hand.entries().currentText().toStdString(), "heal");
    });
}

TEST_F(ComboDialogTest, EnterWithNothingMatchingWarnsAndStaysOpen) {
    platform::MessageBoxRecorder boxes;
    CComboDialog dialog(catalogue);
    dialog.m_nMode = 10;
    dialog.m_nValue = 0;
    const int result = runWith(dialog, [&](PickerHand& hand) {
        // "zzz" matches none of the four attribute rows.
        QTest::keyClicks(hand.dialog.filterBox(), "zzz");
        EXPECT_EQ(hand.entries().count(), 0);
        EXPECT_EQ(hand.entries().placeholderText().toStdString(), "无匹配项");
        // Return with an empty list is refused like OK without a choice: one warning, the dialog
        // stays open, and runWith's Cancel gives kCancel with value 0 kept.
        QTest::keyClick(hand.dialog.filterBox(), Qt::Key_Return);
        EXPECT_TRUE(hand.dialog.isVisible());
        EXPECT_EQ(boxes.texts(), QStringList{"选择错误"});
    });
    EXPECT_EQ(result, ids::kCancel);
    EXPECT_EQ(dialog.m_nValue, 0);
}

// pickEntry fills the dialog from the request and answers what OK took, or nothing.
TEST_F(ComboDialogTest, PickEntryAnswersTheChoiceOfOneRun) {
    // The count claims more ids than the span holds; the word after it is not read.
    const std::array<std::int32_t, 4> learned{7, 85, 80, 201};
    // The span covers the count and two ids, as in the capacity test above, so 201 is left out of
    // the span and stays on offer.
    const std::span<const std::int32_t> firstThree(learned.data(), 3);
    struct Case {
        const char* name;
        PickerRequest request;
        std::vector<std::string> offered;
        const char* preselected;
        int chosen;         // the entry chosen by keys; -1: the preselected one
        const char* typed;  // null: the number is left as shown
        int button;
        std::optional<PickerChoice> expected;
    };
    // Each case runs pickEntry once; expected is the value and number OK takes, or nullopt when
    // Cancel ends the run, even after a choice and a typed number.
    const std::vector<Case> cases{
        {"soul, number typed",
         {2, 102, 5, {}},
         {"blade", "sword", "palm"},
         "sword",
         -1,
         "9",
         ids::kOk,
         PickerChoice{102, 9}},
        {"skill, learned ones left out",
         {3, 0, 1, firstThree},
         {"wind"},
         "",
         0,
         nullptr,
         ids::kOk,
         PickerChoice{201, 1}},
        {"skill being changed stays on offer",
         {3, 85, 4, firstThree},
         {"heal", "wind"},
         "heal",
         -1,
         nullptr,
         ids::kOk,
         PickerChoice{85, 4}},
        {"attribute key",
         {10, 131077, 0, {}},
         {"strength", "blade-level", "fist-level", "ratio"},
         "blade-level",
         -1,
         "30",
         ids::kOk,
         PickerChoice{131077, 30}},
        {"cancel",
         {2, 101, 3, {}},
         {"blade", "sword", "palm"},
         "blade",
         2,
         "8",
         ids::kCancel,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int runs = 0;
        // runs proves each case shows exactly one dialog; the dialog is built inside pickEntry, so
        // it is reached only through this callback.
        platform::ScopedDialogRunner runner([&](QDialog& shown) {
            ++runs;
            PickerHand hand{dynamic_cast<CComboDialog&>(shown)};
            EXPECT_EQ(hand.entryTexts(), c.offered);
            EXPECT_EQ(hand.entries().currentText().toStdString(), c.preselected);
            // The number box starts at the request's number.
            EXPECT_EQ(hand.number().text().toInt(), c.request.number);
            if (c.chosen >= 0) PickerHand::chooseByKeys(hand.entries(), c.chosen);
            if (c.typed != nullptr) hand.typeNumber(c.typed);
            hand.click(c.button);
            return shown.result();
        });
        // A null parent is passed; the optional comparison checks both fields of the choice, or
        // that there is none.
        EXPECT_EQ(pickEntry(catalogue, nullptr, c.request), c.expected);
        EXPECT_EQ(runs, 1);
    }
}

TEST(ComboDialogEmpty, EmptyListOnlyCancelOrWarning) {
    TempDataRoot root;
    GameCatalogue catalogue;
    // A fresh data root with no list files leaves the catalogue with nothing to offer.
    catalogue.setDataRoot(root.path());
    catalogue.load(0, 0);
    platform::MessageBoxRecorder boxes;
    CComboDialog dialog(catalogue);
    dialog.m_nMode = 3;
    dialog.m_nValue = 0;
    const int result = runWith(dialog, [](PickerHand& hand) {
        EXPECT_EQ(hand.entries().count(), 0);
        // OK with no entries warns and keeps the dialog open; runWith's Cancel then ends the run.
        hand.click(ids::kOk);
    });
    EXPECT_EQ(result, ids::kCancel);
    EXPECT_EQ(boxes.texts(), QStringList{"选择错误"});
}

}  // namespace
