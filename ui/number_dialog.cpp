// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/number_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "catalogue/script_text.h"
#include "edit/list_cell_number.h"
#include "platform/dialog_builder.h"
#include "platform/modal_dialog.h"
#include "res/dialog_templates.h"
#include "res/ids.h"
#include "res/strings.h"

// Builds the label, box and buttons from the number dialog template, then fills them in: the
// caption and button texts in the given script, the prompt, and start as the first value.
CNumberDialog::CNumberDialog(int script, const QString& prompt, std::int32_t start, QWidget* parent)
    : QDialog(parent) {
    platform::DialogBuilder builder(dialogs::numberDialog());
    builder.build(*this);
    setWindowTitle(QString::fromStdString(scriptText(script, strings::kNumberCaption)));
    prompt_ = builder.controlAs<QLabel>(ids::kNumberPrompt);
    number_ = builder.controlAs<QLineEdit>(ids::kNumberEdit);
    // Each button's template text is the key that scriptText looks up; a button that controlAs
    // does not find is passed over.
    for (const int button : {ids::kOk, ids::kCancel}) {
        if (auto* push = builder.controlAs<QPushButton>(button))
            push->setText(QString::fromStdString(scriptText(script, push->text().toStdString())));
    }
    prompt_->setWordWrap(true);
    prompt_->setText(prompt);
    // The prompt also serves as the box's accessible name.
    number_->setAccessibleName(prompt);
    // Digits only, as in a list cell: the counts and levels are never negative.
    number_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), number_));
    number_->setText(QString::number(start));
    // Selecting the whole start value lets the first keystroke replace it rather than add to it.
    number_->selectAll();
    number_->setFocus(Qt::OtherFocusReason);
}

std::optional<std::int64_t> CNumberDialog::number() const {
    // Read with the list cell's digit parser, so the box and a cell agree on what a typed number
    // is.
    return cell_number::parseDigits(number_->text().toStdString());
}

std::optional<std::int64_t> askNumber(QWidget* parent, int script, const QString& prompt,
                                      std::int32_t start) {
    CNumberDialog dialog(script, prompt, start, parent);
    // OK on an empty box gives no number, as an emptied cell does.
    if (platform::execDialog(dialog) != ids::kOk) return std::nullopt;
    // On OK the answer is whatever number() makes of the box, so an empty box still gives none.
    return dialog.number();
}
