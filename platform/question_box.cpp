// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/question_box.h"

#include <QMessageBox>
#include <QPushButton>

#include "platform/message_box.h"
#include "platform/on_screen.h"
#include "platform/shown_text.h"
#include "res/strings.h"

namespace platform {

Reply on_screen::ask(const Question& question) {
    const bool withCancel = question.withCancel;
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    // Cancel is offered only when asked for, and the branches below depend on it.
    if (withCancel) buttons |= QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Question, question.caption, question.text, buttons,
                    question.parent);
    box.button(QMessageBox::Yes)->setText(shownText(strings::kYes));
    box.button(QMessageBox::No)->setText(shownText(strings::kNo));
    if (withCancel) {
        box.button(QMessageBox::Cancel)->setText(shownText(strings::kCancel));
        // With Cancel, Yes is the default and Escape answers Cancel; without it, No is the
        // default.
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setDefaultButton(QMessageBox::No);
    }
    QPushButton* other = nullptr;
    // An extra button with ActionRole; its click is told apart through clickedButton rather than
    // the code exec returns.
    if (!question.other.isEmpty()) other = box.addButton(question.other, QMessageBox::ActionRole);
    prepareBox(box);
    const int answer = box.exec();
    // Checked before the switch because the code exec gives for an added button is not one of the
    // standard ones.
    if (other != nullptr && box.clickedButton() == other) return Reply::Other;
    switch (answer) {
        case QMessageBox::Yes:
            return Reply::Yes;
        case QMessageBox::No:
            return Reply::No;
        default:
            // Any other ending answers Cancel, or No when Cancel was not offered.
            return withCancel ? Reply::Cancel : Reply::No;
    }
}

bool askYesNo(QWidget* parent, const QString& text) {
    // Any reply but Yes counts as false.
    return user().ask({parent, messageBoxCaption(), text, false}) == Reply::Yes;
}

Reply askYesNoCancel(QWidget* parent, const QString& text) {
    return user().ask({parent, messageBoxCaption(), text, true});
}

Reply askYesNoCancelOr(QWidget* parent, const QString& text, const QString& other) {
    return user().ask({parent, messageBoxCaption(), text, true, other});
}

Reply QuestionBoxRecorder::ask(const Question& question) {
    asked_.append(question.text);
    // Scripted answers are used in order and consumed; once empty, the reply is Cancel when
    // offered, else No.
    if (!answers.isEmpty()) return answers.takeFirst();
    return question.withCancel ? Reply::Cancel : Reply::No;
}

}  // namespace platform
