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

}  // namespace

bool askYesNo(QWidget* parent, const QString& text) {
    const QString caption = messageBoxCaption();
    if (QuestionBoxHook& hook = hookSlot()) return hook(parent, caption, text);
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.button(QMessageBox::Yes)->setText(QString::fromUtf8(strings::kYes));
    box.button(QMessageBox::No)->setText(QString::fromUtf8(strings::kNo));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QuestionBoxHook setQuestionBoxHook(QuestionBoxHook hook) {
    QuestionBoxHook previous = std::move(hookSlot());
    hookSlot() = std::move(hook);
    return previous;
}

QuestionBoxRecorder::QuestionBoxRecorder()
    : previous_(setQuestionBoxHook([this](QWidget*, const QString&, const QString& text) {
          asked_.append(text);
          return answers.isEmpty() ? false : answers.takeFirst();
      })) {}

QuestionBoxRecorder::~QuestionBoxRecorder() { setQuestionBoxHook(std::move(previous_)); }

}  // namespace platform
