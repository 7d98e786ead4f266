// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/review_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "edit/app_state.h"
#include "platform/dialog_builder.h"
#include "res/dialog_templates.h"
#include "res/ids.h"
#include "res/review_texts.h"

namespace {

// Looks utf8 up in the state's script and turns the result into a QString.
QString text(const AppState& state, const char* utf8) {
    return QString::fromStdString(scriptText(state, utf8));
}

// Builds the line over the list. For a comparison it says whether anything changed; otherwise it
// says why nothing could be compared. file fills the argument of the texts that name it.
QString summaryOf(const review::Review& review, const AppState& state, const QString& file) {
    using review::Status;
    switch (review.status) {
        case Status::Compared:
            return review.lines.empty() ? text(state, review_texts::kNothingChanged)
                                        : text(state, review_texts::kAgainst).arg(file);
        case Status::NoFile:
            return text(state, review_texts::kNoFile);
        case Status::Unreadable:
            return text(state, review_texts::kUnreadable).arg(file);
        case Status::OtherVariant:
            return text(state, review_texts::kOtherVariant).arg(file);
    }
    // Reached only for a status outside the four cases, and gives an empty summary.
    return {};
}

}  // namespace

CReviewDialog::CReviewDialog(const review::Review& review, const AppState& state,
                             const QString& fileName, QWidget* parent)
    : QDialog(parent), review_(review) {
    platform::DialogBuilder builder(dialogs::reviewDialog());
    // The review list gets its own factory so that the template's control is built as a
    // QListWidget, which controlAs needs below.
    builder.setFactory(ids::kReviewList, [](QWidget* owner, const dialogs::ControlTemplate&) {
        return new QListWidget(owner);
    });
    builder.build(*this);
    setWindowTitle(text(state, review_texts::kCaption));
    summary_ = builder.controlAs<QLabel>(ids::kReviewSummary);
    list_ = builder.controlAs<QListWidget>(ids::kReviewList);
    summary_->setText(summaryOf(review, state, fileName));
    // The tooltip repeats the summary in full.
    summary_->setToolTip(summary_->text());
    for (QPushButton* button : {builder.controlAs<QPushButton>(ids::kReviewSave),
                                builder.controlAs<QPushButton>(ids::kCancel)}) {
        // As with the other dialogs, a button's template text is the key for its text in the
        // script.
        if (button != nullptr) button->setText(text(state, button->text().toUtf8().constData()));
    }
    save_ = builder.controlAs<QPushButton>(ids::kReviewSave);
    // Saving is offered only when there are changes; an empty review also disables the list.
    if (save_ != nullptr) save_->setEnabled(!review.lines.empty());
    for (const review::Line& line : review.lines) list_->addItem(QString::fromStdString(line.text));
    list_->setEnabled(!review.lines.empty());
    if (!review.lines.empty()) list_->setCurrentRow(0);
    // review_ is a reference, so the Review passed in must outlive the dialog; chosen_ points into
    // its lines.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int row = list_->row(item);
        // The list was filled in the order of review_.lines, so rows and lines match one to one; a
        // row outside them is ignored.
        if (row < 0 || static_cast<std::size_t>(row) >= review_.lines.size()) return;
        const review::Line& line = review_.lines[static_cast<std::size_t>(row)];
        // A line with no tab has no place to show, so a double-click on it does nothing.
        if (line.tab == review::kNoTab) return;
        chosen_ = &line;
        // The dialog ends with kShowPlace (3), and chosenLine() then gives the line.
        done(kShowPlace);
    });
}

void CReviewDialog::offerSave(bool offer) {
    // Only hides or shows the save button; the enabled state set in the constructor is left as it
    // was.
    if (save_ != nullptr) save_->setVisible(offer);
}

// The save command ends the dialog with its own id as the result; every other id returns false.
bool CReviewDialog::OnCommand(int id) {
    if (id == ids::kReviewSave) {
        done(ids::kReviewSave);
        return true;
    }
    return false;
}
