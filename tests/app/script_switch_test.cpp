// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the script shows every text of ours in it at once: menus, tabs, column
// titles, the basic page, the status line, the boxes that come next; with a save open
// the catalogue is read in that script at once, so the lists' names follow, and what
// was typed on the page stays. Choosing the other script brings every text back.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include "app/app_host.h"
#include "catalogue/script_text.h"
#include "edit/app_state.h"
#include "platform/dialog_builder.h"
#include "platform/menu_builder.h"
#include "platform/shown_text.h"
#include "res/ids.h"
#include "res/strings.h"
#include "ui/basic_dialog.h"
#include "ui/find_bar.h"

namespace {

using namespace shell_fixture;

struct Switched : AppHost {
    QString path;
    Switched() {
        // The traditional lists name the souls differently.
        for (int variant : {0, 1})
            root.writeList(variant, 1, "SoulDataList.dat", "3 FireT 0 0 0 0\n4 FrostT 0 0 0 1\n");
        EXPECT_TRUE(start());
        // A folder with simplified characters: paths are never converted.
        const QString folder = files.filePath(QString::fromUtf8("存档"));
        QDir().mkpath(folder);
        path = folder + "/game.sav";
        writeFile(path.toStdString(), smallSave());
        chooser.openAnswers << path;
        action(ids::kFileOpen)->trigger();
        view().setCurrentIndex(CHLVT_EditView::kSoulTab);
    }
    QString menuTitle(int index) { return frame().menuBar()->actions().at(index)->text(); }
    QString control(int id) {
        QWidget* w = platform::findControl(*view().basicDialog(), id);
        if (auto* button = qobject_cast<QPushButton*>(w)) return button->text();
        return {};
    }
    FindBar& findBar(QWidget* page) {
        auto* bar = page->findChild<FindBar*>();
        EXPECT_NE(bar, nullptr);
        return *bar;
    }
    QString difficultyLabel() { return view().basicDialog()->findChild<QLabel*>()->text(); }
    QString header(CListCtrlEx* list, int column) {
        return list->model()->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    }
};

// Each text of ours that the switch must reach, as it reads now.
struct Seen {
    const char* name;
    const char* builtIn;  // as written in the program
    QString (*now)(Switched&);
};

const Seen kSeen[] = {
    {"menu popup", "帮助(&H)", [](Switched& h) { return h.menuTitle(3); }},
    {"menu item", "打开(&O)...", [](Switched& h) { return h.action(ids::kFileOpen)->text(); }},
    {"sub-menu item", "简体", [](Switched& h) { return h.action(ids::kScriptSimplified)->text(); }},
    {"tab", "基本参数", [](Switched& h) { return h.view().tabText(0); }},
    {"page button", "确定(&O)", [](Switched& h) { return h.control(ids::kBasicApply); }},
    {"page label", "难度", [](Switched& h) { return h.difficultyLabel(); }},
    {"page header", "属性",
     [](Switched& h) { return h.header(h.view().basicDialog()->valueList(), 0); }},
    {"value row", "经验",
     [](Switched& h) {
         return QString::fromStdString(h.view().basicDialog()->valueList()->cellText(1, 0));
     }},
    {"difficulty", "简单",
     [](Switched& h) { return h.view().basicDialog()->difficultyBox()->itemText(0); }},
    {"list header", "数量", [](Switched& h) { return h.header(h.view().soulList(), 1); }},
    {"attribute column", "属性1", [](Switched& h) { return h.header(h.view().itemList(), 4); }},
    {"no soul in the item list", "无",
     [](Switched& h) { return QString::fromStdString(h.view().itemList()->cellText(0, 3)); }},
    {"find hint", "查找名称（F3 下一个，Shift+F3 上一个）",
     [](Switched& h) {
         return h.findBar(h.view().soulList()->parentWidget()).textBox()->placeholderText();
     }},
    {"find bar name", "查找栏",
     [](Switched& h) { return h.findBar(h.view().soulList()->parentWidget()).accessibleName(); }},
    {"page find hint", "查找名称（F3 下一个，Shift+F3 上一个）",
     [](Switched& h) { return h.findBar(h.view().basicPage()).textBox()->placeholderText(); }},
    {"page find result name", "查找结果",
     [](Switched& h) { return h.findBar(h.view().basicPage()).statusText()->accessibleName(); }},
};

TEST(ScriptSwitch, EveryTextFollowsAtOnceAndComesBack) {
    Switched host;
    AppState traditional;
    traditional.textScript = 1;
    // Typed on the page, not stored: it stays through both switches.
    CListCtrlEx& values = *host.view().basicDialog()->valueList();
    values.setCellText(4, 1, "4321");

    host.action(ids::kScriptTraditional)->trigger();
    for (const Seen& seen : kSeen) {
        const QString expected = QString::fromStdString(scriptText(traditional, seen.builtIn));
        ASSERT_NE(expected, QString::fromUtf8(seen.builtIn)) << seen.name << ": no change to see";
        EXPECT_EQ(seen.now(host), expected) << seen.name;
    }
    // The names of the traditional lists, without another open.
    EXPECT_EQ(host.view().soulList()->cellText(0, 0), "FireT");
    EXPECT_EQ(values.cellText(4, 1), "4321");
    EXPECT_TRUE(host.view().basicDialog()->hasUnstoredEdits());

    host.action(ids::kScriptSimplified)->trigger();
    for (const Seen& seen : kSeen) {
        EXPECT_EQ(seen.now(host), QString::fromUtf8(seen.builtIn)) << seen.name;
    }
    EXPECT_EQ(host.view().soulList()->cellText(0, 0), "Fire");
    EXPECT_EQ(values.cellText(4, 1), "4321");

    host.action(ids::kScriptTraditional)->trigger();
    // A box after the switch: its fixed text converted, the path as it is.
    const QString bad = QFileInfo(host.path).absolutePath() + "/short.sav";
    writeFile(bad.toStdString(), std::vector<unsigned char>(10, 1));
    host.chooser.openAnswers << bad;
    host.boxes.clear();
    platform::QuestionBoxRecorder dropTyped;
    dropTyped.answers << platform::Reply::No;  // the value typed goes
    host.action(ids::kFileOpen)->trigger();
    ASSERT_EQ(host.boxes.shown().size(), 1u);
    EXPECT_EQ(host.boxes.texts().front(),
              bad + QString::fromStdString(scriptText(traditional, "文件类型错误")));
    EXPECT_NE(host.boxes.shown().front().detail.indexOf(
                  QString::fromStdString(scriptText(traditional, "字节"))),
              -1);
    EXPECT_EQ(dropTyped.asked().size(), 1);
}

// The idle text of the status line follows the script while it shows.
TEST(ScriptSwitch, TheIdleStatusFollows) {
    AppHost host;
    ASSERT_TRUE(host.start());
    ASSERT_EQ(host.frame().messageText(), QString::fromUtf8("就绪"));
    host.action(ids::kScriptTraditional)->trigger();
    EXPECT_EQ(host.frame().messageText(), QString::fromUtf8("就緒"));
    host.frame().setMessageText("Halvet");
    host.action(ids::kScriptSimplified)->trigger();
    EXPECT_EQ(host.frame().messageText(), "Halvet") << "a message is not the idle text";
}

// The texts outside any window follow the application's script only while it
// lives: after it, they are the built-in texts as written, not a read of a state
// that is gone.
TEST(ScriptSwitch, BuiltInTextsStopFollowingAnApplicationThatIsGone) {
    const char* filter = strings::kSaveFilesFilter;
    {
        Switched host;
        host.action(ids::kScriptTraditional)->trigger();
        AppState traditional;
        traditional.textScript = 1;
        ASSERT_NE(scriptText(traditional, filter), filter);
        EXPECT_EQ(platform::shownText(filter),
                  QString::fromStdString(scriptText(traditional, filter)));
    }
    EXPECT_EQ(platform::shownText(filter), QString::fromUtf8(filter));
}

}  // namespace
