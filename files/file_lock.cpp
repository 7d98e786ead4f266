// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_lock.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "files/regular_file.h"

FileLock::~FileLock() { release(); }

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

// Closing the descriptor drops the flock; fd_ is set to -1 first, so a second release does
// nothing.
void FileLock::release() {
    if (fd_ >= 0) close(std::exchange(fd_, -1));
}

// With a wait, every attempt is non-blocking and wait decides whether to try again after each
// EWOULDBLOCK; without one, take blocks in the kernel once.
int FileLock::acquire(const std::string& path, const Wait& wait) {
    for (;;) {
        const int error = take(path, !wait);
        if (error != EWOULDBLOCK) return error;
        if (!wait()) return EWOULDBLOCK;
    }
}

int FileLock::tryAcquire(const std::string& path) { return take(path, false); }

int FileLock::take(const std::string& path, bool block) {
    // Any lock held before is dropped first, so a failed take leaves none held.
    release();
    for (;;) {
        RegularFile file = RegularFile::open(path);
        if (file.refusal == RegularFile::Refusal::CannotOpen) return file.error;
        if (file.refusal != RegularFile::Refusal::None) return EINVAL;
        while (flock(file.fd, block ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
            if (errno != EINTR) return errno;
        }
        struct stat now {};
        // The path is checked again after locking: if it now names another file, or nothing, the
        // path is opened and locked anew, so the lock always ends on the file the path names.
        if (stat(path.c_str(), &now) != 0) {
            if (errno != ENOENT) return errno;
            continue;  // removed while we waited: look again
        }
        if (now.st_dev == file.info.st_dev && now.st_ino == file.info.st_ino) {
            fd_ = std::exchange(file.fd, -1);
            return 0;
        }
        // Replaced while we waited: the lock is on a file nobody will read again.
    }
}
