// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QWidget>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "edit/basic_page_logic.h"
#include "platform/command_target.h"

class CListCtrlEx;
class GameCatalogue;
class QComboBox;
class SaveEditor;

// The basic-parameters page (template 130): party and companion values, learned
// skills and equipment skills of the loaded save's header, edited in place.
//
// The lists are bound to the page's own copy of the header block; "确定" (and every
// skill command, first) writes the page into that copy and hands the words that
// changed to the save, "取消" reloads the page from the save. Without a loaded save
// the page shows no values and its commands do nothing.
class CBasicDialog : public QWidget, public platform::CommandTarget {
    Q_OBJECT

  public:
    // How a page starts: filled as without a save, or with its lists empty for the
    // SetSaveHeader that comes next, which fills them anyway.
    enum class Start { Filled, ForSaveHeader };

    explicit CBasicDialog(GameCatalogue& catalogue, QWidget* parent = nullptr);
    // Its fixed texts (columns, names, difficulties) in script.
    CBasicDialog(GameCatalogue& catalogue, int script, QWidget* parent,
                 Start start = Start::Filled);

    // The editing model whose save's header the page edits, or null. The page keeps
    // the pointer and asks the save for its header at every exchange, so a save that
    // has since been emptied is treated as none; changed words go back through the
    // model, which tells its listeners. Loads the page when there is a header.
    void SetSaveHeader(SaveEditor* editor);
    // The same with the rows' labels in script.
    void SetSaveHeader(SaveEditor* editor, int script);
    // true: page into the header block; false: header block into the page.
    // 1 done; 0 without a loaded save (nothing changes).
    int ExchangeSave(bool toHeader);

    // Every text of the page again in the current script, and the names of skills
    // from the catalogue as it is now loaded; values typed and not stored stay.
    void showInScript();

    // Values typed or chosen on the page that "确定" has not stored yet.
    bool hasUnstoredEdits();

    bool OnCommand(int id) override;

    // The skill list or the equipment-skill list, whichever had the focus last; the
    // skill list before either had it.
    CListCtrlEx& searchedList() const { return *searched_; }

    // How much wider and higher than its first size the window is: the controls grow
    // by shares of it (view_layout::kPageStretch). Nothing for a page on its own.
    QSize growth() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  public:
    CListCtrlEx* valueList() const { return valueList_; }
    CListCtrlEx* skillList() const { return skillList_; }
    CListCtrlEx* equipSkillList() const { return equipSkillList_; }
    QComboBox* difficultyBox() const { return difficultyBox_; }

  private:
    bool hasHeader() const;
    // Refreshes the page's copy from the save and binds the two bound lists to it.
    void takeHeader();
    // Hands every word of the copy that differs from the save's header to the save
    // and takes back the words it refuses, so the copy matches the header again.
    // Answers how many words changed; edited() is sent when any did.
    int giveHeader();
    void writePage();
    void readPage();
    void showEquipSkillCells(const std::vector<basic_page::EquipSkillRow>& rows);
    // The cells again from the page's copy, rows as they are.
    void showStoredCells();
    // The label columns wide enough for the longest label.
    void fitLabelColumns();
    void fillEmpty();
    void OnSkillCommand(int id);
    // 全部升到…: the selected learned skills to one level, asked for first.
    void raiseSelectedSkills();
    void showMessage(const char* text);
    std::vector<std::string> shownValues() const;
    void placeControls();

    GameCatalogue& catalogue_;
    BasicPageLogic logic_;
    SaveEditor* editor_ = nullptr;
    std::vector<unsigned char> block_;
    // The cells' texts and the difficulty as the page was last filled or stored.
    std::vector<std::string> shown_;
    std::vector<basic_page::SkillRow> skillRows_;

    CListCtrlEx* valueList_ = nullptr;
    CListCtrlEx* skillList_ = nullptr;
    CListCtrlEx* equipSkillList_ = nullptr;
    QComboBox* difficultyBox_ = nullptr;
    CListCtrlEx* searched_ = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Every control with the place the template gives it.
    std::vector<std::pair<QWidget*, QRect>> placed_;
};
