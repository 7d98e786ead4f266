// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/backup.h"

#include <cerrno>

#include "files/open_file.h"
#include "files/replace_file.h"

namespace backup {

std::string pathFor(const std::string& path) { return path + ".bak"; }

namespace {

using Skipped = WriteOutcome::BackupSkipped;

// What a name already taken holds: a copy (None), or why it is none.
Skipped takenBy(const std::string& name, const struct stat& found, std::uint64_t minBytes) {
    struct stat behind = found;
    if (S_ISLNK(found.st_mode) && stat(name.c_str(), &behind) != 0) return Skipped::DanglingLink;
    if (S_ISDIR(behind.st_mode)) return Skipped::Folder;
    if (!S_ISREG(behind.st_mode)) return Skipped::NotRegular;
    return static_cast<std::uint64_t>(behind.st_size) < minBytes ? Skipped::NotASave
                                                                 : Skipped::None;
}

}  // namespace

int keep(const std::string& path, const struct stat& old, const WriteOptions& options,
         const RawWriter& writer, WriteOutcome& outcome) {
    outcome.backupMade = false;
    outcome.backupSkipped = Skipped::None;
    const std::string target = pathFor(path);
    struct stat existing {};
    if (lstat(target.c_str(), &existing) == 0) {
        outcome.backupSkipped = takenBy(target, existing, options.backupMinBytes);
        return 0;
    }
    if (errno != ENOENT) return errno;

    const SaveRead original = readSaveBytes(path, options.backupMaxBytes);
    switch (original.status) {
        case SaveRead::Status::Ok:
            break;
        case SaveRead::Status::Empty:
            return 0;  // nothing to keep
        case SaveRead::Status::TooLarge:
            return EFBIG;
        case SaveRead::Status::CannotOpen:
        case SaveRead::Status::ReadFailed:
            return original.error != 0 ? original.error : EIO;
        default:
            return EINVAL;
    }
    const std::span<const unsigned char> whole[] = {original.bytes};
    WriteOutcome copy;
    replaceFile(target, whole, writer, path, &old, /*noReplace=*/true, copy);
    if (copy.written) {
        outcome.backupMade = true;
        return 0;
    }
    // Made by someone else meanwhile: there is a backup, and it is not ours to replace.
    return copy.error == EEXIST ? 0 : copy.error;
}

}  // namespace backup
