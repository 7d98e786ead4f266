#include "platform/file_chooser.h"

#include <QFileDialog>

#include "res/strings.h"

namespace platform {
namespace {

FileChooser*& chooserSlot() {
    static FileChooser* chooser = nullptr;
    return chooser;
}

}  // namespace

QString fileFilters() {
    return QString::fromUtf8(strings::kSaveFilesFilter) + QStringLiteral(";;") +
           QString::fromUtf8(strings::kAllFilesFilter);
}

QString QtFileChooser::openPath(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QString::fromUtf8(strings::kOpenDialogCaption),
                                        QString(), fileFilters());
}

QString QtFileChooser::savePath(QWidget* parent, const QString& suggested) {
    // QFileDialog asks before overwriting unless told not to.
    return QFileDialog::getSaveFileName(parent, QString::fromUtf8(strings::kSaveDialogCaption),
                                        suggested, fileFilters());
}

QString ScriptedFileChooser::openPath(QWidget*) {
    ++openCalls;
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
}

QString ScriptedFileChooser::savePath(QWidget*, const QString& suggested) {
    saveSuggestions.append(suggested);
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

FileChooser& fileChooser() {
    static QtFileChooser standard;
    FileChooser* chooser = chooserSlot();
    return chooser != nullptr ? *chooser : standard;
}

FileChooser* setFileChooser(FileChooser* chooser) {
    FileChooser* previous = chooserSlot();
    chooserSlot() = chooser;
    return previous;
}

}  // namespace platform
