// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include "platform/user_stand_in.h"

class QWidget;

namespace platform {

// The filters of the file dialogs: saves first, then all files.
QString fileFilters();

// The questions for a file name. An empty answer means the user cancelled. The
// open dialog starts in folder (the toolkit's choice when empty).
QString askOpenPath(QWidget* parent, const QString& folder = {});
// Confirms before an existing file is chosen for overwriting.
QString askSavePath(QWidget* parent, const QString& suggested);

// Answers the file questions while it stands in with queued answers in order
// (empty when the queue is empty) and records what it was asked.
class ScriptedFileChooser : public UserStandIn {
  public:
    QStringList openAnswers;
    QStringList saveAnswers;
    int openCalls = 0;
    QStringList openFolders;
    QStringList saveSuggestions;

    QString openPath(QWidget* parent, const QString& folder) override;
    QString savePath(QWidget* parent, const QString& suggested) override;
};

}  // namespace platform
