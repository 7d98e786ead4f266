// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <cstdint>

#include "platform/command_target.h"

class GameCatalogue;
class PickerLogic;
class QComboBox;
class QLineEdit;
class QShowEvent;

// The picker (template 134): one catalogue entry, narrowed by a category, and a
// number to go with it. Callers run it through pickEntry (ui/pick_entry.h), which
// sets the fields, runs it with platform::execDialog and, on ids::kOk, reads m_nValue
// and m_nNumber back; Cancel leaves them as they were. Every showing starts over from "全部" and an
// empty filter; the filter and the category narrow the entries together.
class CComboDialog : public QDialog, public platform::CommandTarget {
    Q_OBJECT

  public:
    explicit CComboDialog(const GameCatalogue& catalogue, QWidget* parent = nullptr);

    // In: the value to preselect; out: the chosen entry's value.
    std::int32_t m_nValue = -1;
    // In: the number shown at the start; out: the number typed.
    std::int32_t m_nNumber = 0;
    // A catalogue kind: 2 souls, 3 skills, 10 attribute types.
    int m_nMode = 0;
    // A counted id list (count, then ids) whose skills are not offered, or null;
    // m_nExcludedCapacity is how many words may be read there, the count included.
    const std::int32_t* m_pExcluded = nullptr;
    int m_nExcludedCapacity = 0;

    QComboBox* m_cbCategory = nullptr;

    QComboBox* entryBox() const { return entries_; }
    QLineEdit* numberBox() const { return number_; }
    QLineEdit* filterBox() const { return filter_; }

    bool OnCommand(int id) override;

  protected:
    // Fills the category and entry lists and the number box for this run.
    virtual void OnInitDialog();
    void showEvent(QShowEvent* event) override;

  private:
    PickerLogic logic() const;
    void refillEntries();
    void onCategoryChanged(int index);
    void OnOK();

    const GameCatalogue& catalogue_;
    QComboBox* entries_ = nullptr;
    QLineEdit* number_ = nullptr;
    QLineEdit* filter_ = nullptr;
};
