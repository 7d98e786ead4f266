// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "files/open_file.h"
#include "files/safe_write.h"

class SaveFile;

// The reason of a refused open or a failed save in the user's words, for the
// detail line of its message box; empty where there is nothing more to say.
namespace failure_reason {

QString ofRead(const SaveRead& read);
// Why ReadSaveFile answered result (0 or -1): the read's reason, else what made the
// bytes no save. The same causes crvn-cli names.
QString ofOpen(const SaveFile& save, int result);
QString ofWrite(const WriteOutcome& outcome, const QString& backupPath);
// What a save that succeeded did without being asked: other hard links that keep
// the old bytes, a NAME.bak that holds no copy. Empty when nothing.
QString ofSaved(const WriteOutcome& outcome, const QString& backupPath);
// An errno in the user's words: the common ones in the window's language, the
// others as the system words them.
QString ofError(int error);

}  // namespace failure_reason
