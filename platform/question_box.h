#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace platform {

// What the user answered to a question.
enum class Reply { Yes, No, Cancel };

// A Yes/No question with the application title as caption; true for Yes. No is
// the default button, so a stray Enter changes nothing.
bool askYesNo(QWidget* parent, const QString& text);

// A Yes/No/Cancel question (save the edits first?); Yes is the default button,
// Escape and closing the box answer Cancel.
Reply askYesNoCancel(QWidget* parent, const QString& text);

// Stands in for the box while set: gets what would be asked (withCancel for a
// Yes/No/Cancel question) and answers at once. Returns the previous hook.
using QuestionBoxHook = std::function<Reply(QWidget* parent, const QString& caption,
                                            const QString& text, bool withCancel)>;
QuestionBoxHook setQuestionBoxHook(QuestionBoxHook hook);

// Answers every question during its lifetime from a script and records what was
// asked. Once the script runs out a Yes/No question gets No and a Yes/No/Cancel
// question Cancel: nothing is overwritten and nothing is dropped.
class QuestionBoxRecorder {
  public:
    QuestionBoxRecorder();
    ~QuestionBoxRecorder();
    QuestionBoxRecorder(const QuestionBoxRecorder&) = delete;
    QuestionBoxRecorder& operator=(const QuestionBoxRecorder&) = delete;

    QList<Reply> answers;
    const QStringList& asked() const { return asked_; }

  private:
    QStringList asked_;
    QuestionBoxHook previous_;
};

}  // namespace platform
