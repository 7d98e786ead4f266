// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "files/resolve_path.h"

RegularFile RegularFile::open(const std::string& path) {
    RegularFile file;
    const ResolvedPath resolved = resolvePath(path);
    // A refused link and a failed walk both return before any open. A failure keeps the default
    // refusal, CannotOpen, with the walk's errno.
    if (resolved.status == ResolvedPath::Status::SharedLink) {
        file.refusal = Refusal::SharedLink;
        return file;
    }
    if (resolved.status == ResolvedPath::Status::Failed) {
        file.error = resolved.error;
        return file;
    }
    // The resolved name holds no link: one put in its place since is not followed.
    const int fd =
        ::open(resolved.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
    // New and DanglingLink name a file that was missing, so their open normally fails here and its
    // errno is kept like any other.
    if (fd < 0) {
        file.error = errno;
        return file;
    }
    if (::fstat(fd, &file.info) != 0) {
        file.error = errno;
        ::close(fd);
        return file;
    }
    // Only a regular file is kept. A folder is told apart from other kinds so the caller can say
    // which, and the descriptor is closed.
    if (!S_ISREG(file.info.st_mode)) {
        file.refusal = S_ISDIR(file.info.st_mode) ? Refusal::Folder : Refusal::NotRegular;
        ::close(fd);
        return file;
    }
    // A regular file never blocks; reads go on in the ordinary way.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file.fd = fd;
    file.refusal = Refusal::None;
    return file;
}

// The source gives up its descriptor and holds -1, so only one destructor closes it.
RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd(std::exchange(other.fd, -1)),
      refusal(other.refusal),
      error(other.error),
      info(other.info) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        // The descriptor held before is closed when another is moved in.
        if (fd >= 0) ::close(fd);
        fd = std::exchange(other.fd, -1);
        refusal = other.refusal;
        error = other.error;
        info = other.info;
    }
    return *this;
}

RegularFile::~RegularFile() {
    if (fd >= 0) ::close(fd);
}
