// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/restore_original.h"

#include <sys/stat.h>

#include "edit/review_lines.h"
#include "edit/save_diff.h"
#include "edit/save_session.h"
#include "files/backup.h"
#include "res/restore_texts.h"

namespace restore {

bool backupExists(const std::string& savePath) {
    if (savePath.empty()) return false;
    struct stat info {};
    // stat follows links, so a link to a regular file counts. A missing file, a directory or an
    // empty path gives false.
    return ::stat(backup::pathFor(savePath).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

Backup readBackup(const SaveEditor& memory, const std::string& savePath) {
    Backup backup;
    // Without a path or a loaded save, the status stays NoFile and the path stays empty.
    if (savePath.empty() || !memory.save().hasHeader()) return backup;
    backup.path = backup::pathFor(savePath);
    if (!backupExists(savePath)) {
        backup.status = Status::NoBackup;
        return backup;
    }
    // Through the door an open takes, with the same setting, so that the backup is
    // read as the file itself would be.
    auto source = std::make_shared<SaveSession>(SessionPolicy{.keepHistory = false});
    source->state().saveTypeSetting = memory.state().saveTypeSetting;
    source->state().textScript = memory.state().textScript;
    source->catalogue().setDataRoot(memory.catalogue().dataRoot());
    const int opened = source->open(backup.path);
    if (opened != 1) {
        // An open result of 1 is success. A negative result means Damaged, and any other result
        // means Unreadable.
        backup.status = opened < 0 ? Status::Damaged : Status::Unreadable;
        return backup;
    }
    // A backup of the other variant is refused before any comparison is made.
    if (source->save().variant() != memory.save().variant()) {
        backup.status = Status::OtherVariant;
        return backup;
    }
    // What restoring undoes: memory's changes against the backup, in the review's lines.
    const DumpJson diff = diffSaves(source->editor(), memory);
    // changes counts review lines, not raw diff entries, so it matches what a review of memory
    // against the backup would list.
    backup.changes = static_cast<int>(review::linesOf(diff, memory).size());
    backup.status = diffIsEmpty(diff) ? Status::Same : Status::Ready;
    backup.source = std::move(source);
    return backup;
}

EditResult restoreBackup(SaveEditor& memory, const Backup& backup) {
    // For Same there is nothing to undo, so the call reports unchanged without touching memory.
    if (backup.status == Status::Same) return EditResult::unchanged();
    // Any other status, or Ready without a read source, is refused with the kNotASave text.
    if (backup.status != Status::Ready || backup.source == nullptr)
        return EditResult::refused(restore_texts::kNotASave);
    return memory.restoreFrom(backup.source->save());
}

}  // namespace restore
