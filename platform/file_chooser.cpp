// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/file_chooser.h"

#include <QFileDialog>

#include "platform/on_screen.h"
#include "platform/shown_text.h"
#include "res/strings.h"

namespace platform {

QString fileFilters() {
    // Qt separates filters with ";;"; the save-file filter comes first, so it is the one chosen at
    // the start.
    return shownText(strings::kSaveFilesFilter) + QStringLiteral(";;") +
           shownText(strings::kAllFilesFilter);
}

QString askOpenPath(QWidget* parent, const QString& folder) {
    // Asks through user() rather than on_screen directly, so a ScriptedFileChooser can give the
    // answer.
    return user().openPath(parent, folder);
}

QString askSavePath(QWidget* parent, const QString& suggested) {
    return user().savePath(parent, suggested);
}

QString on_screen::openPath(QWidget* parent, const QString& folder) {
    // Returns an empty string when the user cancels.
    return QFileDialog::getOpenFileName(parent, shownText(strings::kOpenDialogCaption), folder,
                                        fileFilters());
}

QString on_screen::savePath(QWidget* parent, const QString& suggested) {
    // QFileDialog asks before overwriting unless told not to.
    return QFileDialog::getSaveFileName(parent, shownText(strings::kSaveDialogCaption), suggested,
                                        fileFilters());
}

QString ScriptedFileChooser::openPath(QWidget*, const QString& folder) {
    // Counts and records each call. Answers are taken in order, and once they run out each call
    // returns an empty string, as a cancelled dialog does.
    ++openCalls;
    openFolders.append(folder);
    return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
}

QString ScriptedFileChooser::savePath(QWidget*, const QString& suggested) {
    // No call counter here; the length of saveSuggestions gives the number of calls.
    saveSuggestions.append(suggested);
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

}  // namespace platform
