#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "edit/item_dialog_logic.h"
#include "platform/command_target.h"
#include "ui/pick_entry.h"

class CListCtrlEx;
class GameCatalogue;
class QComboBox;
class QShowEvent;

// The item dialog (template 133): which item a record is, the soul set into it and
// its attribute slots. It edits the record given to it in place while the user
// works, so the caller hands it a copy and keeps the copy only on ids::kOk.
class CItemDialog : public QDialog, public platform::CommandTarget {
    Q_OBJECT

  public:
    CItemDialog(const GameCatalogue& catalogue, CItem& item, QWidget* parent = nullptr);

    // Captions the dialog with the record's id and name: it modifies an item of the
    // save rather than making a new one.
    void setModifying(bool modifying) { modifying_ = modifying; }

    // The attribute commands 32774 to 32776 and OK.
    bool OnCommand(int id) override;

    CListCtrlEx* attributeList() const { return list_; }
    QComboBox* itemBox() const { return itemBox_; }
    QComboBox* soulBox() const { return soulBox_; }

  protected:
    // Fills both boxes and shows the record.
    virtual void OnInitDialog();
    void showEvent(QShowEvent* event) override;

  private:
    void showRecord();
    void storeControls();
    void addAttribute();
    void deleteAttributes();
    void modifyAttribute();
    // Runs the picker on an attribute key and value.
    std::optional<PickerChoice> pickAttribute(std::int32_t key, std::int32_t number);

    const GameCatalogue& catalogue_;
    CItem& item_;
    CListCtrlEx* list_ = nullptr;
    QComboBox* itemBox_ = nullptr;
    QComboBox* soulBox_ = nullptr;
    bool modifying_ = false;
};
