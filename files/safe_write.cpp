// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/safe_write.h"

#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/backup.h"
#include "files/replace_file.h"
#include "files/resolve_path.h"

namespace {

using Failure = WriteOutcome::Failure;

// The file a path names, with the rule for links in shared folders applied to
// every link on the way: a save kept behind a link is replaced where it lives and
// the link stays a link.
Failure fileBehind(const std::string& named, std::string& path, int& error) {
    const ResolvedPath resolved = resolvePath(named);
    path = resolved.path;
    // Ok and New both go on, since a new file is created where the walk ended. For a failure the
    // errno comes from the walk.
    switch (resolved.status) {
        case ResolvedPath::Status::Ok:
        case ResolvedPath::Status::New:
            return Failure::None;
        case ResolvedPath::Status::DanglingLink:
            return Failure::DanglingLink;
        case ResolvedPath::Status::SharedLink:
            return Failure::SharedLink;
        case ResolvedPath::Status::Failed:
            break;
    }
    error = resolved.error;
    return Failure::System;
}

}  // namespace

RawWriter posixWriter() {
    // Wraps write(2) so its result is the RawWriter's.
    return [](int fd, const void* data, std::size_t size) { return write(fd, data, size); };
}

namespace {

// The checks and the backup every safe write shares, around replace(path, like).
template <class Replace>
WriteOutcome safeWriteWith(const std::string& named, const RawWriter& writer,
                           const WriteOptions& options, const Replace& replace) {
    WriteOutcome outcome;
    // An empty name fails as ENOENT before any walk.
    if (named.empty()) {
        outcome.failure = Failure::System;
        outcome.error = ENOENT;
        return outcome;
    }
    std::string path;
    outcome.failure = fileBehind(named, path, outcome.error);
    if (outcome.failure != Failure::None) return outcome;

    struct stat old {};
    // path holds no link, so lstat sees the save itself. Anything but a regular file there is
    // refused, and a missing one is a new save.
    if (lstat(path.c_str(), &old) == 0) {
        outcome.existed = true;
        if (!S_ISREG(old.st_mode)) {
            outcome.failure = Failure::NotRegular;
            return outcome;
        }
    } else if (errno != ENOENT) {
        outcome.failure = Failure::System;
        outcome.error = errno;
        return outcome;
    }

    // With hard links, st_nlink 3 gives otherNames 2. The rename gives only this name the new
    // file, so those names keep the old contents.
    if (outcome.existed && old.st_nlink > 1) outcome.otherNames = old.st_nlink - 1;
    // The backup comes before the temporary is written, so when it fails the save stops with
    // Backup and nothing is replaced.
    if (options.backup && outcome.existed) {
        const int error = backup::keep(path, old, options, writer, outcome);
        if (error != 0) {
            outcome.failure = Failure::Backup;
            outcome.error = error;
            return outcome;
        }
    }

    // With the old stat the temporary takes the old file's owner, mode and attributes. With
    // expected, the write fails as Changed if the save changed since it was read.
    replace(path, outcome.existed ? &old : nullptr, options.expected ? &*options.expected : nullptr,
            outcome);
    if (!outcome.written) {
        // Changed is kept as the reason; any other failure to write is System.
        if (outcome.failure != Failure::Changed) outcome.failure = Failure::System;
        // The original is still in place: a backup of it made just now goes again,
        // so a failed save leaves the folder as it was.
        if (outcome.backupMade) unlink(backup::pathFor(path).c_str());
        // Cleared so the outcome does not report a backup that is gone.
        outcome.backupMade = false;
    }
    return outcome;
}

}  // namespace

WriteOutcome safeWrite(const std::string& named, ByteBlocks blocks, const RawWriter& writer,
                       const WriteOptions& options) {
    return safeWriteWith(named, writer, options,
                         [&](const std::string& path, const struct stat* like,
                             const FileStamp* expected, WriteOutcome& outcome) {
                             // Attributes come from the save itself, and an existing save may be
                             // replaced.
                             replaceFile(path, blocks, writer, path, like, false, outcome,
                                         expected);
                         });
}

WriteOutcome safeWrite(const std::string& named, const ByteSource& source, const RawWriter& writer,
                       const WriteOptions& options) {
    return safeWriteWith(named, writer, options,
                         [&](const std::string& path, const struct stat* like,
                             const FileStamp* expected, WriteOutcome& outcome) {
                             replaceFile(path, source, writer, path, like, false, outcome,
                                         expected);
                         });
}

WriteOutcome safeWrite(const std::string& path, std::span<const unsigned char> bytes,
                       const RawWriter& writer, const WriteOptions& options) {
    // One block, the whole of bytes.
    const std::span<const unsigned char> whole[] = {bytes};
    return safeWrite(path, whole, writer, options);
}

bool safeWriteFile(const std::string& path, std::span<const unsigned char> bytes,
                   const RawWriter& writer) {
    // Only whether the save was written; the rest of the outcome is dropped.
    return safeWrite(path, bytes, writer).written;
}
