// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTabWidget>
#include <array>
#include <memory>
#include <optional>

#include "catalogue/game_catalogue.h"
#include "platform/command_target.h"
#include "res/ids.h"
#include "save/save_records.h"

struct AppState;
struct EditChange;
class SaveEditor;
class CBasicDialog;
class CListCtrlEx;
class FindBar;
class SaveFile;
class SettingsFile;

// The one view of the main window: the tab control (id 1001) with the basic-parameters
// page and the item, consumable and soul lists, each over a find bar of its own. It owns the
// program's catalogue and answers the lists' cell requests from the save in place.
class CHLVT_EditView : public QTabWidget, public platform::CommandTarget {
    Q_OBJECT

  public:
    // The tabs, in order.
    static constexpr int kBasicTab = 0;
    static constexpr int kItemTab = 1;
    static constexpr int kConsumableTab = 2;
    static constexpr int kSoulTab = 3;

    CHLVT_EditView(SaveEditor& editor, const SettingsFile& settings, QWidget* parent = nullptr);
    ~CHLVT_EditView() override;

    // Run after every new or opened document. The first call loads the catalogue
    // and makes the four tabs; every later one refreshes the pages built so far.
    // A page is built when it first shows, or when it is asked for below.
    void OnInitialUpdate();
    bool isBuilt() const { return count() > 0; }
    bool isPageBuilt(int index) const;

    bool OnCommand(int id) override;
    void OnNotify(int controlId, int code) override;
    void OnUpdateCommand(int id, platform::CommandState& state) override;

    GameCatalogue& catalogue();
    // The pages' widgets, built first when they are not yet; null before the first
    // OnInitialUpdate.
    CListCtrlEx* itemList() { return listById(ids::kItemList); }
    CListCtrlEx* consumableList() { return listById(ids::kConsumableList); }
    CListCtrlEx* soulList() { return listById(ids::kSoulList); }
    // The tab that holds the basic page.
    QWidget* basicPage() const { return widget(kBasicTab); }
    // Asking for a page builds it, so these are not const.
    CBasicDialog* basicDialog();
    // The list with that control id, or null.
    CListCtrlEx* listById(int id);

    // Shows the tab and, in its list with that control id, selects the row (none
    // for kNoRow or a list without rows there).
    void showPlace(int tab, int listId, int row);
    // Every text of the view again in the current script: tabs, column titles, the
    // basic page; the catalogue is loaded in that script and the lists show its
    // names. The save and the edits on the page stay.
    void showInScript();

    // Every list without selection, scrolled to its top left: for another save.
    void startListsAtTop();

    // Builds the page a command of the view works on, when it is not built yet.
    void buildPageFor(int commandId);

    void setVisible(bool visible) override;

    // The attribute clipboard: absent until the first "属性复制".
    const std::optional<CItem>& attributeClipboard() const { return clipboard_; }

  signals:
    // The save in memory was changed by a command or a committed cell (the basic
    // page's "确定" included).
    void edited();
    // The script was chosen in the menu; the view shows it already.
    void scriptChosen();
    // Another save type was chosen in the menu, for the next read.
    void saveTypeChosen();

  private:
    // What makes each list tab: its list's control id, whether its cells are edited
    // in place, its popup menu, modify command and the command of its Delete key (0:
    // none), and where the view keeps it.
    struct ListPage {
        int tab;
        int listId;
        bool withEditor;
        int popupId;
        int modifyCommand;
        int deleteCommand;
        CListCtrlEx* CHLVT_EditView::*list;
    };
    static const ListPage* listPageOfTab(int tab);
    static const ListPage* listPageOfId(int listId);

    void addTabs();
    void addTabKeys();
    // Builds the page of tab index once, as it would have been built with the tabs:
    // in the script they were made in, then filled from the save.
    void buildPage(int index);
    void onCurrentChanged(int index);
    void makeBasicPage(QWidget& tab, int script);
    // The find bar of the tab shown, built first; null without tabs.
    FindBar* currentFindBar();
    void refreshBasicPage();
    // texts: the state with the script of the list's titles.
    CListCtrlEx* makeList(QWidget& tab, int id, bool withEditor, const AppState& texts);
    // A right-click opens the list's popup menu; a double-click, and Enter where it
    // opens no cell, send its modify command; the Delete key sends its delete command.
    void connectListCommands(CListCtrlEx& list, const ListPage& page);
    void refreshRowCounts();

    // The commands (view_commands.cpp). Item commands (item list).
    void addItem();
    void modifyItem();
    void copyAttributes();
    void pasteAttributes();
    void deleteItems();
    // Soul commands (soul list).
    void addSoul();
    void deleteSouls();
    void modifySoul();
    // Committed in-place edits: on the edited row, or on every selected row when the
    // edited one is among several selected.
    void applyQuantityEdit();
    void applySoulValueEdit();
    // One number for many rows, asked for first: the selected rows, or every row
    // the list shows (all, or those its open find bar's text matches).
    void askQuantities(bool everyShown);
    void askSoulCounts(bool everyShown);
    // The quantity on every goods row of rows, in one pass and one step.
    void setQuantities(const std::vector<int>& rows, std::int64_t quantity);
    void setSoulCounts(const std::vector<int>& rows, std::int64_t count);
    // The rows an in-place edit of row changes.
    static std::vector<int> rowsOfEdit(CListCtrlEx& list, int row);
    static std::vector<int> shownRows(CListCtrlEx& list, int nameColumn);

    // Whether to go on with quantities that add that many records to the save, on
    // that many kinds.
    bool confirmGrowth(std::int64_t records, std::size_t kinds = 1);

    // What an edit changed: the lists repaint those rows, keeping selection.
    void onEdit(const EditChange& change);

    SaveEditor& editor_;
    AppState& state_;
    const SaveFile& save_;
    int listenerToken_ = 0;
    const SettingsFile& settings_;
    GameCatalogue& catalogue_;
    // The script the tabs were made in, and the one of the last refresh: a page built
    // later takes its titles and texts as if it had been built with the tabs.
    int tabScript_ = 0;
    int refreshScript_ = 0;
    CBasicDialog* basicDialog_ = nullptr;
    CListCtrlEx* itemList_ = nullptr;
    CListCtrlEx* consumableList_ = nullptr;
    CListCtrlEx* soulList_ = nullptr;
    std::optional<CItem> clipboard_;
};
