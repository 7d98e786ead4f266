// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "edit/edit_result.h"

class SaveEditor;
class SaveSession;

// 文件 → 恢复原始存档…: the backup kept beside the open file (NAME.bak, made before
// its first overwrite) read as the open does, checked to be a save of the open
// save's variant, and how much of the save in memory restoring it would undo.
namespace restore {

enum class Status {
    Ready,         // backup holds a save that differs from memory in changes places
    Same,          // the backup holds what memory holds
    NoFile,        // memory has no file, or no save is loaded
    NoBackup,      // nothing is kept beside the file
    Unreadable,    // the backup cannot be read, or is not a save of a known variant
    Damaged,       // the backup's tables or trailing words run past its end
    OtherVariant,  // the backup is a save of the other variant
};

struct Backup {
    Status status = Status::NoFile;
    std::string path;  // NAME.bak beside the file
    // The lines a review of memory against the backup lists: what restoring undoes.
    int changes = 0;
    // The backup as read, while status is Ready or Same.
    std::shared_ptr<SaveSession> source;
};

// Whether a regular file (or a link to one) is kept beside the file at savePath.
bool backupExists(const std::string& savePath);

// Reads the backup of savePath with memory's save-type setting, script and data
// folder, and compares it with memory.
Backup readBackup(const SaveEditor& memory, const std::string& savePath);

// Takes a Ready backup's content into memory as one undoable step.
EditResult restoreBackup(SaveEditor& memory, const Backup& backup);

}  // namespace restore
