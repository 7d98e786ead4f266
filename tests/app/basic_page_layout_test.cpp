// SPDX-License-Identifier: GPL-3.0-or-later
// The basic page in the window: at the window's first size its controls stand where
// the template puts them; a larger window gives the lists its room (the value list
// then shows all its rows); a smaller one scrolls the page rather than holding the
// window open, so that the window fits small screens at large scale factors.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <map>

#include "app/app_host.h"
#include "edit/basic_page_fixture.h"
#include "platform/dialog_builder.h"
#include "res/ids.h"
#include "res/shell_texts.h"
#include "ui/basic_dialog.h"

namespace {

using namespace shell_fixture;

constexpr int kControls[] = {ids::kValueList,  ids::kSkillList,   ids::kEquipSkillList,
                             ids::kBasicApply, ids::kBasicReload, ids::kDifficultyCombo};

// Where the controls of a page on its own stand: the template's places.
std::map<int, QRect> templatePlaces() {
    basic_page_test::CatalogueFixture fx;
    CBasicDialog page(fx.catalogue);
    std::map<int, QRect> places;
    for (int id : kControls) places[id] = platform::findControl(page, id)->geometry();
    places[ids::kNoControlId] = page.findChild<QLabel*>()->geometry();
    return places;
}

struct Shown : AppHost {
    Shown() {
        EXPECT_TRUE(start());
        chooser.openAnswers << saveFile("game.sav", smallSave());
        action(ids::kFileOpen)->trigger();
        frame().show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame()));
    }
    void resizeTo(QSize size) {
        frame().resize(size);
        QApplication::processEvents();
    }
    QRect place(int id) { return platform::findControl(page(), id)->geometry(); }
    CBasicDialog& page() { return *view().basicDialog(); }
    QScrollArea& scroller() {
        return *view().findChild<QScrollArea*>(QStringLiteral("basicPageScroller"));
    }
};

TEST(BasicPageLayout, AtTheFirstSizeTheTemplatesPlacesHold) {
    const std::map<int, QRect> expected = templatePlaces();
    Shown host;
    host.resizeTo({shell_values::kFrameWidth, shell_values::kFrameHeight});
    for (int id : kControls) EXPECT_EQ(host.place(id), expected.at(id)) << id;
    EXPECT_FALSE(host.scroller().verticalScrollBar()->isVisible());
    EXPECT_FALSE(host.scroller().horizontalScrollBar()->isVisible());
}

TEST(BasicPageLayout, ALargerWindowGivesTheListsItsRoom) {
    const std::map<int, QRect> before = templatePlaces();
    Shown host;
    const QSize grow{500, 300};
    host.resizeTo(QSize(shell_values::kFrameWidth, shell_values::kFrameHeight) + grow);
    struct Expect {
        int id;
        int dx, dy, dw, dh;  // what each edge gained
    };
    const Expect rows[] = {
        {ids::kValueList, 0, 0, 100, 300},        {ids::kSkillList, 100, 0, 200, 300},
        {ids::kEquipSkillList, 300, 0, 200, 300}, {ids::kBasicApply, 200, 300, 0, 0},
        {ids::kBasicReload, 200, 300, 0, 0},      {ids::kDifficultyCombo, 0, 300, 0, 0},
    };
    for (const Expect& e : rows) {
        const QRect was = before.at(e.id);
        EXPECT_EQ(host.place(e.id),
                  QRect(was.x() + e.dx, was.y() + e.dy, was.width() + e.dw, was.height() + e.dh))
            << e.id;
    }
    // Every value row shows, without a scroll bar.
    CListCtrlEx& values = *host.page().valueList();
    EXPECT_EQ(values.rowCount(), 17);
    EXPECT_EQ(values.verticalScrollBar()->maximum(), 0);
    const QRect last = values.visualRect(values.model()->index(16, 1));
    EXPECT_TRUE(values.viewport()->rect().contains(last));
    // The difficulty label moved down with its box.
    EXPECT_EQ(host.page().findChild<QLabel*>()->geometry(),
              before.at(ids::kNoControlId).translated(0, 300));
}

TEST(BasicPageLayout, ASmallerWindowScrollsThePageAndFitsSmallScreens) {
    Shown host;
    const QSize least = host.frame().minimumSizeHint();
    // 1600 x 1000 at scale 2 leaves 800 x 500, less a title bar and a panel.
    EXPECT_LE(least.width(), 760);
    EXPECT_LE(least.height(), 440);
    EXPECT_LE(host.frame().minimumWidth(), 760);
    EXPECT_LE(host.frame().minimumHeight(), 440);
    host.resizeTo({640, 400});
    EXPECT_GE(host.page().width(), host.page().minimumWidth());
    EXPECT_GE(host.page().height(), host.page().minimumHeight());
    QScrollBar* down = host.scroller().verticalScrollBar();
    EXPECT_TRUE(down->isVisible());
    EXPECT_GT(down->maximum(), 0);
    // Scrolled to the end, the buttons are in view.
    down->setValue(down->maximum());
    host.scroller().horizontalScrollBar()->setValue(
        host.scroller().horizontalScrollBar()->maximum());
    QApplication::processEvents();
    QWidget* apply = platform::findControl(host.page(), ids::kBasicApply);
    const QRect shown(apply->mapTo(host.scroller().viewport(), QPoint(0, 0)), apply->size());
    EXPECT_TRUE(host.scroller().viewport()->rect().contains(shown));
}

// At its least size the window still shows every menu, tool bar button and tab and
// the status line's texts whole, in either script; only the pages scroll.
TEST(WindowLayout, AtTheLeastSizeTheFramesTextsShowWhole) {
    for (const int command : {ids::kScriptSimplified, ids::kScriptTraditional}) {
        SCOPED_TRACE(command);
        Shown host;
        host.action(command)->trigger();
        host.resizeTo({1, 1});
        EXPECT_EQ(host.frame().size(), host.frame().minimumSize());
        QMenuBar* menus = host.frame().menuBar();
        for (QAction* menu : menus->actions())
            EXPECT_TRUE(menus->rect().contains(menus->actionGeometry(menu)))
                << menu->text().toStdString();
        QToolBar* tools = host.frame().toolBar();
        for (QAction* button : tools->actions()) {
            if (button->isSeparator()) continue;
            QWidget* shown = tools->widgetForAction(button);
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(shown->isVisible()) << button->toolTip().toStdString();
        }
        QTabBar* tabs = host.view().tabBar();
        for (int t = 0; t < tabs->count(); ++t)
            EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(t))) << t;
        for (QLabel* pane : host.frame().statusBar()->findChildren<QLabel*>()) {
            if (!pane->isVisible() || pane->text().isEmpty()) continue;
            EXPECT_GE(pane->contentsRect().width(),
                      pane->fontMetrics().horizontalAdvance(pane->text()))
                << pane->text().toStdString();
        }
    }
}

}  // namespace
