// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QToolBar>

#include "app/app_host.h"
#include "platform/dialog_builder.h"
#include "platform/modal_dialog.h"
#include "platform/question_box.h"
#include "platform/recent_files.h"
#include "res/ids.h"
#include "save/save_layout.h"
#include "ui/basic_dialog.h"

// Edits are never lost without a question: an open cell is committed before any
// command, the document is marked modified, and anything that would drop the
// edits asks first.

namespace {

using namespace shell_fixture;
using platform::Reply;

constexpr int kGoodsTab = 2;
constexpr int kSoulsTab = 3;
constexpr int kQuantityColumn = 1;

int unitsInFile(const QString& path, int kind) {
    SaveFile save;
    if (save.ParseSave(readFile(path.toStdString())) != 1) return -1;
    return refsOfKind(save, kind);
}

struct Opened : SaveOpened<AppHost> {
    using SaveOpened::SaveOpened;

    // Opens the editor on a cell and types digits over its text, leaving it open.
    void typeInto(CListCtrlEx& list, int row, int column, const QString& digits) {
        const QPoint at = list.visualRect(list.model()->index(row, column)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        ASSERT_TRUE(list.cellEditor()->isVisible());
        QTest::keyClicks(const_cast<QLineEdit*>(list.cellEditor()), digits);
    }
    int oreRow() {
        CListCtrlEx& goods = *view().consumableList();
        for (int r = 0; r < goods.rowCount(); ++r) {
            if (goods.cellText(r, 0) == "Ore") return r;
        }
        return -1;
    }
    // A quantity committed the way a user leaves the cell.
    void editOre(const QString& digits) {
        showTab(kGoodsTab);
        typeInto(*view().consumableList(), oreRow(), kQuantityColumn, digits);
        showTab(0);
    }
};

TEST(OpenCellEdit, IsWrittenByCtrlSAndByTheToolBar) {
    Opened host;
    host.showTab(kGoodsTab);
    host.typeInto(*host.view().consumableList(), host.oreRow(), kQuantityColumn, "9");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(host.boxes.texts(), QStringList{QString::fromUtf8("保存成功")});
    EXPECT_EQ(unitsInFile(host.path, kOre), 9);

    // A soul count still being typed when the tool bar's save button is pressed.
    host.boxes.clear();
    host.showTab(kSoulsTab);
    host.typeInto(*host.view().soulList(), 1, kQuantityColumn, "77");
    QAction* save = nullptr;
    for (QAction* a : host.frame().toolBar()->actions()) {
        if (platform::commandId(a) == ids::kFileSave) save = a;
    }
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(host.frame().toolBar()->widgetForAction(save), Qt::LeftButton);
    EXPECT_EQ(host.boxes.texts(), QStringList{QString::fromUtf8("保存成功")});
    SaveFile written;
    ASSERT_EQ(written.ParseSave(readFile(host.path.toStdString())), 1);
    EXPECT_EQ(written.soulAt(1).soulValue, 77);
}

TEST(Modified, EveryEditMarksTheCaptionAndASaveOrOpenClearsIt) {
    Opened host;
    EXPECT_FALSE(host.frame().isWindowModified());
    EXPECT_TRUE(host.frame().windowTitle().contains("[*]"));
    host.editOre("4");
    EXPECT_TRUE(host.doc().IsModified());
    EXPECT_TRUE(host.frame().isWindowModified());

    host.action(ids::kFileSave)->trigger();
    EXPECT_FALSE(host.doc().IsModified());
    EXPECT_FALSE(host.frame().isWindowModified());

    // A soul deleted, then the file opened again: clean once more.
    host.showTab(kSoulsTab);
    host.view().soulList()->setRowSelected(0, true);
    platform::dispatchCommand(host.view(), ids::kAttrDelete);
    EXPECT_TRUE(host.frame().isWindowModified());
    host.questions.answers << Reply::No;
    host.chooser.openAnswers << host.path;
    host.action(ids::kFileOpen)->trigger();
    EXPECT_FALSE(host.frame().isWindowModified());
    EXPECT_TRUE(host.questions.answers.isEmpty());
}

// What would drop the edits, and how each answer ends.
struct DropCase {
    const char* name;
    void (*run)(Opened&);
};

const DropCase kDropCases[] = {
    {"Close", [](Opened& h) { h.frame().close(); }},
    {"Open",
     [](Opened& h) {
         h.chooser.openAnswers << h.saveFile("second.sav", smallSave(1));
         h.action(ids::kFileOpen)->trigger();
     }},
    {"RecentFile",
     [](Opened& h) {
         h.app->recentFiles().add(h.saveFile("second.sav", smallSave(1)));
         platform::dispatchCommand(h.frame(), ids::kFileMruFirst);
     }},
    {"New", [](Opened& h) { h.action(ids::kFileNew)->trigger(); }},
};

class DropEdits : public ::testing::TestWithParam<DropCase> {};

TEST_P(DropEdits, CancelKeepsEverythingNoDropsYesSavesFirst) {
    const QString question = QString::fromUtf8("是否保存对 first.sav 的修改？");
    struct Answer {
        Reply reply;
        int unitsInFile;  // the ore the file holds afterwards: 6 only when saved first
    };
    for (const Answer& answer :
         {Answer{Reply::Cancel, 2}, Answer{Reply::No, 2}, Answer{Reply::Yes, 6}}) {
        SCOPED_TRACE(static_cast<int>(answer.reply));
        Opened host;
        host.editOre("6");
        host.questions.answers << answer.reply;
        GetParam().run(host);
        EXPECT_EQ(host.questions.asked(), QStringList{question});
        EXPECT_EQ(unitsInFile(host.path, kOre), answer.unitsInFile);
        if (answer.reply == Reply::Cancel) {
            EXPECT_TRUE(host.frame().isVisible());
            EXPECT_EQ(host.doc().GetPathName(), host.path);
            EXPECT_EQ(refsOfKind(host.doc().saveFile(), kOre), 6) << "the edit is still there";
            EXPECT_TRUE(host.frame().isWindowModified());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Each, DropEdits, ::testing::ValuesIn(kDropCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same quantity typed as other text runs the quantity pass: the document is
// modified only when the pass changed bytes (records of gone units dropped).
TEST(Modified, AnEqualQuantityModifiesOnlyWhenThePassChangesTheSave) {
    SaveBuilder marked;
    goods(marked, 10, kOre, 2);
    marked.bagSlot(2, {kOre, -1, 2});
    marked.item(CItem::fresh(30, -1)).itemRef({-1, 30});
    const struct {
        const char* name;
        std::vector<unsigned char> image;
        bool modified;
    } cases[] = {{"clean", smallSave(3), false}, {"marked", marked.build(), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Opened host(c.image);
        host.editOre("02");
        EXPECT_EQ(host.frame().isWindowModified(), c.modified);
        EXPECT_EQ(refsOfKind(host.doc().saveFile(), -1), 0);
        EXPECT_EQ(refsOfKind(host.doc().saveFile(), kOre), 2);
    }
}

// OK in the item dialog with nothing changed stores nothing.
TEST(Modified, ItemDialogOkWithNothingChangedLeavesTheDocument) {
    Opened host;
    host.showTab(1);
    platform::ScopedDialogRunner runner([](QDialog& dialog) {
        auto* ok = qobject_cast<QPushButton*>(platform::findControl(dialog, ids::kOk));
        if (ok != nullptr) QTest::mouseClick(ok, Qt::LeftButton);
        return dialog.result();
    });
    CListCtrlEx& items = *host.view().itemList();
    const QPoint at = items.visualRect(items.model()->index(0, 1)).center();
    QTest::mouseDClick(items.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_FALSE(host.frame().isWindowModified());
}

TEST(Modified, NothingIsAskedWithoutEdits) {
    Opened host;
    host.action(ids::kFileNew)->trigger();
    host.frame().close();
    EXPECT_TRUE(host.questions.asked().isEmpty());
    EXPECT_FALSE(host.frame().isVisible());
}

TEST(BasicPageValues, TypedButNotStoredAreOfferedBySave) {
    Opened host;
    CBasicDialog& page = *host.view().basicDialog();
    constexpr int kMoneyRow = 4;
    const auto moneyInFile = [&] {
        SaveFile save;
        EXPECT_EQ(save.ParseSave(readFile(host.path.toStdString())), 1);
        return save.headerInt(layout::kMoney).value_or(-1);
    };
    const std::int32_t before = moneyInFile();
    EXPECT_FALSE(page.hasUnstoredEdits());

    host.typeInto(*page.valueList(), kMoneyRow, 1, "4321");
    page.valueList()->CommitCellEdit();
    EXPECT_TRUE(page.hasUnstoredEdits());

    // Cancel: nothing is written and the typed value waits on the page.
    host.questions.answers << Reply::Cancel;
    host.action(ids::kFileSave)->trigger();
    EXPECT_EQ(host.questions.asked().size(), 1);
    EXPECT_TRUE(host.boxes.texts().isEmpty());
    EXPECT_EQ(page.valueList()->cellText(kMoneyRow, 1), "4321");

    // No: the save is written without it.
    host.questions.answers << Reply::No;
    host.action(ids::kFileSave)->trigger();
    EXPECT_EQ(moneyInFile(), before);

    // Yes: stored first, then written; nothing is left to ask about.
    host.questions.answers << Reply::Yes;
    host.action(ids::kFileSave)->trigger();
    EXPECT_EQ(moneyInFile(), 4321);
    EXPECT_FALSE(page.hasUnstoredEdits());
    EXPECT_EQ(host.questions.asked().size(), 3);
    EXPECT_TRUE(host.questions.asked()[0].contains(QString::fromUtf8("确定")));

    // Page values count as edits when the window closes.
    host.typeInto(*page.valueList(), kMoneyRow, 1, "55");
    host.questions.answers << Reply::Cancel;
    host.frame().close();
    EXPECT_EQ(host.questions.asked().size(), 4);
    EXPECT_TRUE(host.frame().isVisible());
}

// Equipment-skill tables that the page would write back otherwise than the save holds
// them: nothing typed, so nothing is asked and the file is written as it was read.
struct UntouchedTableCase {
    const char* name;
    std::vector<SaveBuilder::EquipSkill> equipSkills;
};

const UntouchedTableCase kUntouchedTables[] = {
    {"LevelZeroEntry", {{1, 0, 5}}},
    {"IdTheCatalogueLacks", {{1, 3, 5}, {77, 2, 9}}},
    {"SameIdTwice", {{1, 3, 5}, {1, 4, 6}}},
    {"UnknownIdFirst", {{77, 2, 9}, {1, 3, 5}}},
};

class BasicPageUntouched : public testing::TestWithParam<UntouchedTableCase> {};

TEST_P(BasicPageUntouched, SaveAndCloseAskNothingAndKeepTheTable) {
    SaveBuilder builder;
    builder.equipSkills(GetParam().equipSkills).headerInt(layout::kMoney, 300);
    const std::vector<unsigned char> image = builder.build();
    Opened host(image);
    CBasicDialog& page = *host.view().basicDialog();
    host.showTab(0);
    EXPECT_FALSE(page.hasUnstoredEdits());

    QTest::keyClick(&host.frame(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(host.questions.asked().isEmpty());
    EXPECT_EQ(readFile(host.path.toStdString()), image);

    // Typing a value and typing it back leaves nothing to store either; a value that
    // differs does.
    constexpr int kMoneyRow = 4;
    host.typeInto(*page.valueList(), kMoneyRow, 1, "301");
    page.valueList()->CommitCellEdit();
    EXPECT_TRUE(page.hasUnstoredEdits());
    host.typeInto(*page.valueList(), kMoneyRow, 1, "300");
    page.valueList()->CommitCellEdit();
    EXPECT_FALSE(page.hasUnstoredEdits());
    host.frame().close();
    EXPECT_TRUE(host.questions.asked().isEmpty());
    EXPECT_FALSE(host.frame().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Tables, BasicPageUntouched, ::testing::ValuesIn(kUntouchedTables),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BasicPageValues, ADifficultyChosenOrATypedSkillValueIsOffered) {
    SaveBuilder builder;
    builder.equipSkills({{1, 0, 5}});
    Opened host(builder.build());
    CBasicDialog& page = *host.view().basicDialog();
    host.showTab(0);
    QComboBox& difficulty = *page.difficultyBox();
    difficulty.setFocus();
    QTest::keyClick(&difficulty, Qt::Key_Down);
    EXPECT_TRUE(page.hasUnstoredEdits());
    QWidget* apply = platform::findControl(page, ids::kBasicApply);
    ASSERT_NE(apply, nullptr);
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_FALSE(page.hasUnstoredEdits());

    host.typeInto(*page.equipSkillList(), 0, 2, "8");
    page.equipSkillList()->CommitCellEdit();
    EXPECT_TRUE(page.hasUnstoredEdits());
}

TEST(Open, LoadsTheBasicPageOnce) {
    Opened host;
    QSignalSpy resets(host.view().basicDialog()->valueList()->model(),
                      &QAbstractItemModel::modelReset);
    host.chooser.openAnswers << host.saveFile("second.sav", smallSave(1));
    host.action(ids::kFileOpen)->trigger();
    EXPECT_EQ(host.rows(ids::kSoulList), 1);
    EXPECT_EQ(resets.count(), 1);
}

}  // namespace
