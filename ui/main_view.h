#pragma once

#include <QTabWidget>
#include <array>
#include <memory>
#include <optional>

#include "catalogue/game_catalogue.h"
#include "platform/command_target.h"
#include "save/save_records.h"

struct AppState;
struct EditChange;
class SaveEditor;
class CBasicDialog;
class CListCtrlEx;
class SaveFile;
class SettingsFile;

// The one view of the main window: the tab control (id 1001) with the basic-parameters
// page and the item, consumable and soul lists, each over a find bar of its own. It owns the
// program's catalogue and answers the lists' cell requests from the save in place.
class CHLVT_EditView : public QTabWidget, public platform::CommandTarget {
    Q_OBJECT

  public:
    CHLVT_EditView(SaveEditor& editor, const SettingsFile& settings, QWidget* parent = nullptr);
    ~CHLVT_EditView() override;

    // Run after every new or opened document. The first call loads the catalogue
    // and builds the pages; every later one refreshes them.
    void OnInitialUpdate();
    bool isBuilt() const { return count() > 0; }

    bool OnCommand(int id) override;
    void OnNotify(int controlId, int code) override;
    void OnUpdateCommand(int id, platform::CommandState& state) override;

    GameCatalogue& catalogue();
    CListCtrlEx* itemList() const { return itemList_; }
    CListCtrlEx* consumableList() const { return consumableList_; }
    CListCtrlEx* soulList() const { return soulList_; }
    QWidget* basicPage() const { return basicPage_; }
    CBasicDialog* basicDialog() const { return basicDialog_; }
    // The list with that control id, or null.
    CListCtrlEx* listById(int id) const;

    // The attribute clipboard: absent until the first "属性复制".
    const std::optional<CItem>& attributeClipboard() const { return clipboard_; }

  signals:
    // The save in memory was changed by a command or a committed cell (the basic
    // page's "确定" included).
    void edited();

  private:
    void buildPages();
    void addTabKeys();
    QWidget* makeBasicPage();
    void refreshBasicPage();
    CListCtrlEx* makeList(int id, bool withEditor);
    void addListTab(CListCtrlEx* list, const char* title);
    // The tab page of a list: the list over its find bar.
    QWidget* pageWithFindBar(CListCtrlEx& list);
    void refreshRowCounts();

    // The commands (view_commands.cpp). Item commands (item list).
    void addItem();
    void modifyItem();
    void copyAttributes();
    void pasteAttributes();
    // Soul commands (soul list).
    void addSoul();
    void deleteSouls();
    void modifySoul();
    // Committed in-place edits.
    void applyQuantityEdit();
    void applySoulValueEdit();

    // Whether to go on with a quantity that adds that many records to the save.
    bool confirmGrowth(std::int64_t records);

    // What an edit changed: the lists repaint those rows, keeping selection.
    void onEdit(const EditChange& change);

    SaveEditor& editor_;
    AppState& state_;
    SaveFile& save_;
    int listenerToken_ = 0;
    const SettingsFile& settings_;
    GameCatalogue& catalogue_;
    QWidget* basicPage_ = nullptr;
    CBasicDialog* basicDialog_ = nullptr;
    CListCtrlEx* itemList_ = nullptr;
    CListCtrlEx* consumableList_ = nullptr;
    CListCtrlEx* soulList_ = nullptr;
    std::optional<CItem> clipboard_;
};
