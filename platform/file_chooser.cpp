#include "platform/file_chooser.h"

#include <QFileDialog>

#include "platform/on_screen.h"
#include "res/strings.h"

namespace platform {

QString fileFilters() {
    return QString::fromUtf8(strings::kSaveFilesFilter) + QStringLiteral(";;") +
           QString::fromUtf8(strings::kAllFilesFilter);
}

QString askOpenPath(QWidget* parent) { return user().openPath(parent); }

QString askSavePath(QWidget* parent, const QString& suggested) {
    return user().savePath(parent, suggested);
}

QString on_screen::openPath(QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QString::fromUtf8(strings::kOpenDialogCaption),
                                        QString(), fileFilters());
}

QString on_screen::savePath(QWidget* parent, const QString& suggested) {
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

}  // namespace platform
