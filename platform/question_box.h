// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/user_stand_in.h"

class QWidget;

namespace platform {

// A Yes/No question with the application title as caption; true for Yes. No is
// the default button, so a stray Enter changes nothing.
bool askYesNo(QWidget* parent, const QString& text);

// A Yes/No/Cancel question (save the edits first?); Yes is the default button,
// Escape and closing the box answer Cancel.
Reply askYesNoCancel(QWidget* parent, const QString& text);

// The same with a button other beside Yes, No and Cancel, answered as Reply::Other.
Reply askYesNoCancelOr(QWidget* parent, const QString& text, const QString& other);

// Answers every question while it stands in from a script and records what was
// asked. Once the script runs out a Yes/No question gets No and a Yes/No/Cancel
// question Cancel: nothing is overwritten and nothing is dropped.
class QuestionBoxRecorder : public UserStandIn {
  public:
    Reply ask(const Question& question) override;

    QList<Reply> answers;
    const QStringList& asked() const { return asked_; }

  private:
    QStringList asked_;
};

}  // namespace platform
