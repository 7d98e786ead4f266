#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

// The questions for a file name. An empty answer means the user cancelled.
class FileChooser {
  public:
    virtual ~FileChooser() = default;
    virtual QString openPath(QWidget* parent) = 0;
    // Confirms before an existing file is chosen for overwriting.
    virtual QString savePath(QWidget* parent, const QString& suggested) = 0;
};

// The filters of the file dialogs: saves first, then all files.
QString fileFilters();

// The standard file dialogs.
class QtFileChooser : public FileChooser {
  public:
    QString openPath(QWidget* parent) override;
    QString savePath(QWidget* parent, const QString& suggested) override;
};

// Gives queued answers in order (empty when the queue is empty) and records what
// it was asked.
class ScriptedFileChooser : public FileChooser {
  public:
    QStringList openAnswers;
    QStringList saveAnswers;
    int openCalls = 0;
    QStringList saveSuggestions;

    QString openPath(QWidget* parent) override;
    QString savePath(QWidget* parent, const QString& suggested) override;
};

// The chooser the program asks; the Qt one unless a test put another in place.
FileChooser& fileChooser();
// Puts chooser in place (null for the Qt one) and returns the previous one.
FileChooser* setFileChooser(FileChooser* chooser);

}  // namespace platform
