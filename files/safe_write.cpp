#include "files/safe_write.h"

#include <errno.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "files/backup.h"
#include "files/replace_file.h"

namespace {

using Failure = WriteOutcome::Failure;

constexpr int kMaxLinkHops = 40;  // as the kernel allows

// The kernel's rule for links in a sticky folder anyone may write (/tmp): such a
// link is followed only when it belongs to the user or to the folder's owner, so
// a link planted by someone else cannot aim the write at another file.
bool mayFollow(const struct stat& link, const std::string& folder) {
    struct stat holder {};
    if (stat(folder.c_str(), &holder) != 0) return false;
    const bool shared = (holder.st_mode & S_ISVTX) != 0 && (holder.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == geteuid() || link.st_uid == holder.st_uid;
}

// The file a path names: symbolic links are followed one by one, so a save kept
// behind a link is replaced where it lives and the link stays a link.
Failure fileBehind(const std::string& named, std::string& path, int& error) {
    path = named;
    for (int hops = 0;; ++hops) {
        struct stat link {};
        if (lstat(path.c_str(), &link) != 0) {
            if (errno == ENOENT) return hops == 0 ? Failure::None : Failure::DanglingLink;
            error = errno;
            return Failure::System;
        }
        if (!S_ISLNK(link.st_mode)) return Failure::None;
        if (hops == kMaxLinkHops) {
            error = ELOOP;
            return Failure::System;
        }
        const std::string folder = folderOf(path);
        if (!mayFollow(link, folder)) return Failure::SharedLink;
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
            error = length < 0 ? errno : ENAMETOOLONG;
            return Failure::System;
        }
        const std::string next(target.data(), static_cast<std::size_t>(length));
        if (next.empty()) return Failure::DanglingLink;
        path = next.front() == '/' ? next : (folder == "/" ? "" : folder) + "/" + next;
    }
}

}  // namespace

RawWriter posixWriter() {
    return [](int fd, const void* data, std::size_t size) { return write(fd, data, size); };
}

namespace {

// The checks and the backup every safe write shares, around replace(path, like).
template <class Replace>
WriteOutcome safeWriteWith(const std::string& named, const RawWriter& writer,
                           const WriteOptions& options, const Replace& replace) {
    WriteOutcome outcome;
    if (named.empty()) {
        outcome.failure = Failure::System;
        outcome.error = ENOENT;
        return outcome;
    }
    std::string path;
    outcome.failure = fileBehind(named, path, outcome.error);
    if (outcome.failure != Failure::None) return outcome;

    struct stat old {};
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

    if (options.backup && outcome.existed) {
        const int error =
            backup::keep(path, old, options.backupMaxBytes, writer, outcome.backupMade);
        if (error != 0) {
            outcome.failure = Failure::Backup;
            outcome.error = error;
            return outcome;
        }
    }

    replace(path, outcome.existed ? &old : nullptr, outcome);
    if (!outcome.written) {
        outcome.failure = Failure::System;
        // The original is still in place: a backup of it made just now goes again,
        // so a failed save leaves the folder as it was.
        if (outcome.backupMade) unlink(backup::pathFor(path).c_str());
        outcome.backupMade = false;
    }
    return outcome;
}

}  // namespace

WriteOutcome safeWrite(const std::string& named, ByteBlocks blocks, const RawWriter& writer,
                       const WriteOptions& options) {
    return safeWriteWith(
        named, writer, options,
        [&](const std::string& path, const struct stat* like, WriteOutcome& outcome) {
            replaceFile(path, blocks, writer, path, like, false, outcome);
        });
}

WriteOutcome safeWrite(const std::string& named, const ByteSource& source, const RawWriter& writer,
                       const WriteOptions& options) {
    return safeWriteWith(
        named, writer, options,
        [&](const std::string& path, const struct stat* like, WriteOutcome& outcome) {
            replaceFile(path, source, writer, path, like, false, outcome);
        });
}

WriteOutcome safeWrite(const std::string& path, std::span<const unsigned char> bytes,
                       const RawWriter& writer, const WriteOptions& options) {
    const std::span<const unsigned char> whole[] = {bytes};
    return safeWrite(path, whole, writer, options);
}

bool safeWriteFile(const std::string& path, std::span<const unsigned char> bytes,
                   const RawWriter& writer) {
    return safeWrite(path, bytes, writer).written;
}
