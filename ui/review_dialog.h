// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

#include "edit/review_lines.h"
#include "platform/command_target.h"

struct AppState;
class QLabel;
class QListWidget;
class QPushButton;

// The review of changes (template 135): what the save in memory changes against
// its file, one line per change, or why nothing can be compared. It ends with
// ids::kReviewSave for its save button, ids::kCancel for close, and kShowPlace
// after a double-click on a line that has a place (chosenLine() says which).
class CReviewDialog : public QDialog, public platform::CommandTarget {
    Q_OBJECT

  public:
    static constexpr int kShowPlace = 3;

    // fileName: the file compared with, as shown.
    CReviewDialog(const review::Review& review, const AppState& state, const QString& fileName,
                  QWidget* parent = nullptr);

    QListWidget* lineList() const { return list_; }
    QLabel* summary() const { return summary_; }
    // The line double-clicked, or null.
    const review::Line* chosenLine() const { return chosen_; }

    // The save button shows only when saving from here makes sense (not inside the
    // save command's own question).
    void offerSave(bool offer);

    bool OnCommand(int id) override;

  private:
    const review::Review& review_;
    QListWidget* list_ = nullptr;
    QLabel* summary_ = nullptr;
    const review::Line* chosen_ = nullptr;
    QPushButton* save_ = nullptr;
};
