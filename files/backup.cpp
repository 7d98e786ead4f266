// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/backup.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "files/open_file.h"
#include "files/replace_file.h"

namespace backup {

namespace {
constexpr std::size_t kCopyBytes = std::size_t{1} << 20;
}  // namespace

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

    // Copied through one small buffer: a save may be far larger than what the
    // program needs to hold.
    SaveInput original(path, options.backupMaxBytes);
    switch (original.outcome().status) {
        case SaveRead::Status::Ok:
            break;
        case SaveRead::Status::Empty:
            return 0;  // nothing to keep
        case SaveRead::Status::TooLarge:
            return EFBIG;
        case SaveRead::Status::CannotOpen:
        case SaveRead::Status::ReadFailed:
            return original.outcome().error != 0 ? original.outcome().error : EIO;
        default:
            return EINVAL;
    }
    std::vector<unsigned char> buffer(kCopyBytes);
    std::uint64_t left = original.size();
    const ByteSource pieces = [&](std::span<const unsigned char>& piece) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size()));
        const std::size_t got = original.read(buffer.data(), n);
        if (!original.readable()) {
            errno = original.outcome().error != 0 ? original.outcome().error : EIO;
            return false;
        }
        left -= got;
        piece = std::span<const unsigned char>(buffer).first(got);
        return true;
    };
    WriteOutcome copy;
    replaceFile(target, pieces, writer, path, &old, /*noReplace=*/true, copy);
    if (copy.written) {
        outcome.backupMade = true;
        return 0;
    }
    // Made by someone else meanwhile: there is a backup, and it is not ours to replace.
    return copy.error == EEXIST ? 0 : copy.error;
}

}  // namespace backup
