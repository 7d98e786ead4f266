#include "platform/question_box.h"

#include <QMessageBox>
#include <QPushButton>

#include "platform/message_box.h"
#include "res/strings.h"

namespace platform {
namespace {

QuestionBoxHook& hookSlot() {
    static QuestionBoxHook hook;
    return hook;
}

Reply ask(QWidget* parent, const QString& text, bool withCancel) {
    const QString caption = messageBoxCaption();
    if (QuestionBoxHook& hook = hookSlot()) return hook(parent, caption, text, withCancel);
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel) buttons |= QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Question, caption, text, buttons, parent);
    box.button(QMessageBox::Yes)->setText(QString::fromUtf8(strings::kYes));
    box.button(QMessageBox::No)->setText(QString::fromUtf8(strings::kNo));
    if (withCancel) {
        box.button(QMessageBox::Cancel)->setText(QString::fromUtf8(strings::kCancel));
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setDefaultButton(QMessageBox::No);
    }
    prepareBox(box);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return Reply::Yes;
        case QMessageBox::No:
            return Reply::No;
        default:
            return withCancel ? Reply::Cancel : Reply::No;
    }
}

}  // namespace

bool askYesNo(QWidget* parent, const QString& text) {
    return ask(parent, text, false) == Reply::Yes;
}

Reply askYesNoCancel(QWidget* parent, const QString& text) { return ask(parent, text, true); }

QuestionBoxHook setQuestionBoxHook(QuestionBoxHook hook) {
    QuestionBoxHook previous = std::move(hookSlot());
    hookSlot() = std::move(hook);
    return previous;
}

QuestionBoxRecorder::QuestionBoxRecorder()
    : previous_(setQuestionBoxHook(
          [this](QWidget*, const QString&, const QString& text, bool withCancel) {
              asked_.append(text);
              if (!answers.isEmpty()) return answers.takeFirst();
              return withCancel ? Reply::Cancel : Reply::No;
          })) {}

QuestionBoxRecorder::~QuestionBoxRecorder() { setQuestionBoxHook(std::move(previous_)); }

}  // namespace platform
