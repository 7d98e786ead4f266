// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_location.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

#include "catalogue/program_folder.h"

std::string settingsFolderFor(const std::string& programFolder) {
    const QFileInfo folder(QString::fromStdString(programFolder));
    // An empty program folder string goes straight to the per-user folder without testing the
    // path.
    if (!programFolder.empty() && folder.isDir() && folder.isWritable() &&
        !runsInstalled(programFolder)) {
        return programFolder;
    }
    // This is Qt's per-user writable configuration location for this application.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toStdString();
}
