// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/failure_reason.h"

#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstring>

#include "platform/shown_text.h"
#include "res/strings.h"
#include "save/save_file.h"
#include "save/save_layout.h"

namespace failure_reason {
namespace {

// Every fixed reason passes through platform::shownText, the same route as the program's other
// shown texts.
QString text(const char* utf8) { return platform::shownText(utf8); }

}  // namespace

// 0 gives an empty string, so callers can test isEmpty() to mean "nothing more to say". An errno
// not listed falls back to the C library's own message, decoded from the local 8-bit encoding.
QString ofError(int error) {
    switch (error) {
        case 0:
            return {};
        case ENOENT:
            return text(strings::kReasonNoSuchFile);
        case EACCES:
        case EPERM:
            return text(strings::kReasonPermission);
        case ENOSPC:
        case EDQUOT:
            return text(strings::kReasonDiskFull);
        case EROFS:
            return text(strings::kReasonReadOnly);
        default:
            return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Only the open and read failures carry an errno; every other status has a fixed text.
QString ofRead(const SaveRead& read) {
    using Status = SaveRead::Status;
    switch (read.status) {
        case Status::Ok:
            return {};
        case Status::CannotOpen:
        case Status::ReadFailed:
            return ofError(read.error);
        case Status::Folder:
            return text(strings::kReasonFolder);
        case Status::NotRegular:
            return text(strings::kTargetNotRegular);
        case Status::SharedLink:
            return text(strings::kSharedLink);
        case Status::Empty:
            return text(strings::kReasonEmpty);
        case Status::TooLarge:
            // kMaxSaveSize >> 20 is the limit in whole MiB: for example, 8388608 bytes shows as 8.
            return text(strings::kReasonTooLarge).arg(layout::kMaxSaveSize >> 20);
    }
    return {};
}

namespace {

// The table cases fill %1 with the table and %2 with the value. kNone, or any other value, gives
// the general damaged text.
QString ofDamage(const SaveFile::DamageReport& damage) {
    using Damage = SaveFile::Damage;
    switch (damage.part) {
        case Damage::kHeaderPastEnd:
            return text(strings::kReasonHeaderPastEnd).arg(damage.value);
        case Damage::kNegativeTailWords:
            return text(strings::kReasonNegativeTail).arg(damage.value);
        case Damage::kTailPastEnd:
            return text(strings::kReasonTailPastEnd).arg(damage.value);
        case Damage::kNegativeCount:
            return text(strings::kReasonNegativeCount).arg(damage.table).arg(damage.value);
        case Damage::kTablePastEnd:
            return text(strings::kReasonTablePastEnd).arg(damage.table).arg(damage.value);
        case Damage::kNone:
            break;
    }
    return text(strings::kReasonDamaged);
}

}  // namespace

// A read failure is named first, whatever result says. When result is 1, the read succeeded and
// unread is empty, so the empty string goes back.
QString ofOpen(const SaveFile& save, int result) {
    QString unread = ofRead(save.lastRead());
    if (!unread.isEmpty() || result == 1) return unread;
    // A negative result means the bytes were measured and found inconsistent, so the damage report
    // says where.
    if (result < 0) return ofDamage(save.lastDamage());
    // Read whole but refused before any measuring: too short, or a probe no
    // variant has.
    if (save.lastRead().size < layout::kMinSaveSize) {
        // The size actually read fills %1 and the minimum fills %2. For example, a 100-byte file
        // against a larger minimum shows both numbers.
        return text(strings::kReasonTooShort)
            .arg(save.lastRead().size)
            .arg(static_cast<qulonglong>(layout::kMinSaveSize));
    }
    return text(strings::kReasonProbe).arg(layout::kOstrelMaxProbe);
}

QString ofWrite(const WriteOutcome& outcome, const QString& backupPath) {
    switch (outcome.failure) {
        case WriteOutcome::Failure::NotRegular:
            return text(strings::kTargetNotRegular);
        case WriteOutcome::Failure::DanglingLink:
            return text(strings::kDanglingLink);
        case WriteOutcome::Failure::SharedLink:
            return text(strings::kSharedLink);
        case WriteOutcome::Failure::Changed:
            return text(strings::kReasonChanged);
        // The result is the reason text, then the backup's path, then " (error)" only when an
        // errno was kept.
        case WriteOutcome::Failure::Backup: {
            const QString error = ofError(outcome.error);
            return text(strings::kNoBackupReason) + backupPath +
                   (error.isEmpty() ? QString()
                                    : QStringLiteral(" (") + error + QStringLiteral(")"));
        }
        case WriteOutcome::Failure::Verify: {
            const QString error = ofError(outcome.error);
            // An errno of 0 means the written file was read back but its bytes differ; any other
            // value means it could not be read back.
            QString reason = outcome.error == 0
                                 ? text(strings::kVerifyDiffers)
                                 : text(strings::kVerifyUnread) + QStringLiteral(" (") + error +
                                       QStringLiteral(")");
            // The backup is mentioned only if it exists on disk at the moment the message is
            // built.
            if (QFileInfo::exists(backupPath))
                reason += QStringLiteral("; ") + text(strings::kBackupKept) + backupPath;
            return reason;
        }
        case WriteOutcome::Failure::None:
        case WriteOutcome::Failure::System:
            break;
    }
    // Both None and System come here; None with errno 0 gives an empty string.
    return ofError(outcome.error);
}

// Collects at most two lines, joined by '\n'. The result is empty when no other hard links kept
// the old bytes and no backup was skipped.
QString ofSaved(const WriteOutcome& outcome, const QString& backupPath) {
    QStringList said;
    if (outcome.otherNames > 0)
        said << text(strings::kSavedOtherNames).arg(static_cast<qulonglong>(outcome.otherNames));
    using Skipped = WriteOutcome::BackupSkipped;
    const char* what = nullptr;
    switch (outcome.backupSkipped) {
        case Skipped::Folder:
            what = strings::kBackupIsFolder;
            break;
        case Skipped::NotRegular:
            what = strings::kBackupNotRegular;
            break;
        case Skipped::DanglingLink:
            what = strings::kBackupDangling;
            break;
        case Skipped::NotASave:
            what = strings::kBackupNotASave;
            break;
        case Skipped::None:
            break;
    }
    // The backup's path fills %1 and the skip reason, already in the shown script, fills %2.
    if (what != nullptr) said << text(strings::kNoBackupKept).arg(backupPath, text(what));
    return said.join(QLatin1Char('\n'));
}

}  // namespace failure_reason
