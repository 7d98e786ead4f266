// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/replace_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <vector>

#include "files/file_attributes.h"
#include "files/pending_temporary.h"
#include "files/temporary_name.h"

namespace {

// Every block in turn, resumed after a short write or EINTR: through writer one
// block at a time, or else gathered by writev in as few calls as the kernel takes.
bool writeAll(int fd, ByteBlocks blocks, const RawWriter& writer) {
    std::vector<iovec> left;
    for (const std::span<const unsigned char> block : blocks) {
        if (!block.empty())
            left.push_back({const_cast<unsigned char*>(block.data()), block.size()});
    }
    std::size_t first = 0;
    while (first < left.size()) {
        const std::size_t pieces = writer ? 1 : std::min<std::size_t>(left.size() - first, IOV_MAX);
        std::size_t asked = 0;
        for (std::size_t i = first; i < first + pieces; ++i) asked += left[i].iov_len;
        const ssize_t n = writer ? writer(fd, left[first].iov_base, left[first].iov_len)
                                 : writev(fd, &left[first], static_cast<int>(pieces));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A writer that makes no progress would loop forever; treat it as a full disk.
        if (n == 0 || static_cast<std::size_t>(n) > asked) {
            errno = ENOSPC;
            return false;
        }
        for (auto done = static_cast<std::size_t>(n); done > 0;) {
            iovec& piece = left[first];
            const std::size_t step = std::min(done, piece.iov_len);
            piece.iov_base = static_cast<unsigned char*>(piece.iov_base) + step;
            piece.iov_len -= step;
            done -= step;
            if (piece.iov_len == 0) ++first;
        }
    }
    return true;
}

bool syncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    return close(fd) == 0 && synced;
}

// A fresh temporary, locked so that a clean-up of stale ones leaves it alone.
// A replacement starts private and takes the old mode later; a new file gets
// what the folder and the umask give any new file, without touching the umask.
int createTemporary(const std::string& folder, bool privateMode, std::string& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = temporary_name::in(folder);
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                            privateMode ? 0600 : 0666);
        if (fd >= 0) {
            pending_temporary::set(temp);
            (void)flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

int moveInPlace(const std::string& temp, const std::string& path, bool noReplace) {
    const int moved =
        noReplace ? renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE)
                  : rename(temp.c_str(), path.c_str());
    return moved == 0 ? 0 : errno;
}

// The temporary filled by fill (false with errno on failure), synced, renamed.
void replaceWith(const std::string& path, const std::function<bool(int fd)>& fill,
                 const std::string& attributesFrom, const struct stat* like, bool noReplace,
                 WriteOutcome& outcome, const FileStamp* expected) {
    const std::string folder = folderOf(path);
    std::string temp;
    const int fd = createTemporary(folder, like != nullptr, temp);
    if (fd < 0) {
        outcome.error = errno;
        return;
    }
    int error = 0;
    errno = 0;
    if (!fill(fd)) error = errno != 0 ? errno : EIO;
    if (error == 0 && like != nullptr) error = copyFileAttributes(attributesFrom, *like, fd);
    if (error == 0 && fsync(fd) != 0) error = errno;
    struct stat written {};
    if (error == 0 && fstat(fd, &written) != 0) error = errno;
    // The lock stays on a duplicate until the rename, since close is checked:
    // some file systems report a failed write only there.
    const int lockFd = dup(fd);
    if (close(fd) != 0 && error == 0) error = errno;
    // As late as can be: what another program did while we wrote is seen here,
    // and it is the reason even when a step failed because of it (a removed file).
    bool changed = false;
    if (expected != nullptr) {
        const std::optional<FileStamp> now = stampOf(path);
        changed = !now || !now->identical(*expected);
        if (changed) error = ESTALE;
    }
    if (error == 0) error = moveInPlace(temp, path, noReplace);
    if (error != 0) unlink(temp.c_str());
    pending_temporary::clear();
    if (lockFd >= 0) close(lockFd);
    if (changed) {
        outcome.failure = WriteOutcome::Failure::Changed;
        return;
    }
    if (error != 0) {
        outcome.error = error;
        return;
    }
    outcome.written = true;
    // The rename gives the file a new change time: the stamp is taken after it.
    struct stat placed {};
    if (lstat(path.c_str(), &placed) == 0 && placed.st_ino == written.st_ino &&
        placed.st_dev == written.st_dev)
        written = placed;
    outcome.stamp = FileStamp::of(written);
    // The rename is durable once the folder is synced; the save is done either way.
    outcome.folderSynced = syncFolder(folder);
}

}  // namespace

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

void replaceFile(const std::string& path, ByteBlocks blocks, const RawWriter& writer,
                 const std::string& attributesFrom, const struct stat* like, bool noReplace,
                 WriteOutcome& outcome, const FileStamp* expected) {
    replaceWith(
        path, [&](int fd) { return writeAll(fd, blocks, writer); }, attributesFrom, like, noReplace,
        outcome, expected);
}

void replaceFile(const std::string& path, const ByteSource& source, const RawWriter& writer,
                 const std::string& attributesFrom, const struct stat* like, bool noReplace,
                 WriteOutcome& outcome, const FileStamp* expected) {
    replaceWith(
        path,
        [&](int fd) {
            for (;;) {
                std::span<const unsigned char> piece;
                if (!source(piece)) return false;
                if (piece.empty()) return true;
                const std::span<const unsigned char> one[] = {piece};
                if (!writeAll(fd, one, writer)) return false;
            }
        },
        attributesFrom, like, noReplace, outcome, expected);
}
