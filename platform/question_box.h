#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace platform {

// A Yes/No question with the application title as caption; true for Yes. No is
// the default button, so a stray Enter changes nothing.
bool askYesNo(QWidget* parent, const QString& text);

// Stands in for the box while set: gets what would be asked and answers at once.
// Returns the previous hook.
using QuestionBoxHook =
    std::function<bool(QWidget* parent, const QString& caption, const QString& text)>;
QuestionBoxHook setQuestionBoxHook(QuestionBoxHook hook);

// Answers every question during its lifetime from a script (No once it runs out)
// and records what was asked.
class QuestionBoxRecorder {
  public:
    QuestionBoxRecorder();
    ~QuestionBoxRecorder();
    QuestionBoxRecorder(const QuestionBoxRecorder&) = delete;
    QuestionBoxRecorder& operator=(const QuestionBoxRecorder&) = delete;

    QList<bool> answers;
    const QStringList& asked() const { return asked_; }

  private:
    QStringList asked_;
    QuestionBoxHook previous_;
};

}  // namespace platform
