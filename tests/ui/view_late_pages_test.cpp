// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include "app/view_host.h"
#include "platform/dialog_builder.h"
#include "platform/modal_dialog.h"
#include "res/ids.h"
#include "ui/basic_dialog.h"
#include "ui/combo_dialog.h"

// Pages are built when they first show; these check that a page built late is the
// page that would have been built with the tabs.
namespace {

using namespace shell_fixture;

constexpr int kListIds[] = {ids::kItemList, ids::kConsumableList, ids::kSoulList};

std::vector<std::vector<std::string>> cells(ViewHost& host, int listId) {
    const CListCtrlEx& list = host.list(listId);
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < list.rowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < list.columnCount(); ++c) row.push_back(list.cellText(r, c));
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> titles(const CListCtrlEx& list) {
    std::vector<std::string> out;
    for (int c = 0; c < list.columnCount(); ++c)
        out.push_back(
            list.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
    return out;
}

// The same edits on a view whose pages were all built at once and on one that builds
// them only when asked afterwards: the lists show the same rows.
TEST(LatePages, APageBuiltAfterEditsShowsTheSameRowsAsOneBuiltBefore) {
    ViewHost early;
    ViewHost late;
    for (int id : kListIds) (void)early.view.listById(id);
    for (ViewHost* host : {&early, &late}) {
        ASSERT_EQ(host->open(smallSave(2)), 1);
        ASSERT_TRUE(host->editor.addSoul({kFrost, 77}).isDone());
        host->editor.setSoulValue(0, 5);
        ASSERT_TRUE(host->editor.setGoodsQuantity(1, 4).isDone());
    }
    for (int tab : {1, 2, 3}) EXPECT_FALSE(late.view.isPageBuilt(tab)) << tab;
    for (int id : kListIds) {
        EXPECT_EQ(cells(late, id), cells(early, id)) << id;
        EXPECT_EQ(titles(late.list(id)), titles(early.list(id))) << id;
    }
    EXPECT_EQ(late.list(ids::kSoulList).rowCount(), 3);
    EXPECT_EQ(late.cell(ids::kSoulList, 2, 0), "Frost");
}

// The titles are taken in the script the tabs were made in, whatever the menu has
// chosen since, as they were when every page was built with the tabs.
TEST(LatePages, APageBuiltAfterAScriptSwitchKeepsTheTabsScript) {
    ViewHost host(0);
    ASSERT_EQ(host.open(smallSave()), 1);
    host.state.textScript = 1;
    host.showTab(1);
    EXPECT_EQ(titles(host.list(ids::kItemList)).at(0), "编号");
    EXPECT_EQ(host.list(ids::kItemList).accessibleName(), "物品");
    EXPECT_EQ(host.state.textScript, 1) << "the menu's choice stays";
}

// Commands of a list work when its page has never shown: they build it first and act
// as with nothing selected.
TEST(LatePages, CommandsOfAListNotShownYetAct) {
    struct Case {
        const char* name;
        int command;
        int listId;
        int rowsAfter;
    };
    const Case cases[] = {
        {"add soul", ids::kAttrAdd, ids::kSoulList, 3},
        {"delete souls", ids::kAttrDelete, ids::kSoulList, 2},
        {"modify soul", ids::kAttrModify, ids::kSoulList, 2},
        {"modify item", ids::kItemModify, ids::kItemList, 2},
        {"copy attributes", ids::kItemCopyAttrs, ids::kItemList, 2},
        {"paste attributes", ids::kItemPasteAttrs, ids::kItemList, 2},
    };
    for (const Case& c : cases) {
        ViewHost host;
        ASSERT_EQ(host.open(smallSave(2)), 1);
        platform::ScopedDialogRunner runner([](QDialog& dialog) {
            auto& picker = dynamic_cast<CComboDialog&>(dialog);
            picker.entryBox()->setCurrentIndex(picker.entryBox()->findData(kFrost));
            auto* ok = qobject_cast<QPushButton*>(platform::findControl(dialog, ids::kOk));
            if (ok != nullptr) QTest::mouseClick(ok, Qt::LeftButton);
            return dialog.result();
        });
        EXPECT_TRUE(host.view.OnCommand(c.command)) << c.name;
        EXPECT_EQ(host.list(c.listId).rowCount(), c.rowsAfter) << c.name;
        EXPECT_EQ(host.save.TableCount(layout::kSoulTable), c.command == ids::kAttrAdd ? 3 : 2)
            << c.name;
    }
}

// Ctrl+Tab from inside the basic page onto a page never shown puts the focus on that
// page's list, as Qt does for a page that was there all along.
TEST(LatePages, SwitchingByKeyOntoAPageNotBuiltFocusesItsList) {
    ViewHost host;
    ASSERT_EQ(host.open(smallSave()), 1);
    host.view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.view));
    host.view.basicDialog()->valueList()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), host.view.basicDialog()->valueList());
    ASSERT_FALSE(host.view.isPageBuilt(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(host.view.currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), host.view.itemList());
    EXPECT_TRUE(host.view.itemList()->isVisible());
}

}  // namespace
