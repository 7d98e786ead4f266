// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_attributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

namespace {

// Owner first: changing it clears the set-id bits the mode then puts back. Only
// a privileged process may give a file away; anyone may keep a group they are in.
void copyOwner(const struct stat& old, int toFd) {
    struct stat now {};
    if (fstat(toFd, &now) != 0) return;
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) return;
    if (fchown(toFd, old.st_uid, old.st_gid) == 0) return;
    if (now.st_gid != old.st_gid) (void)fchown(toFd, static_cast<uid_t>(-1), old.st_gid);
}

// Namespaces a process may be refused without fault: kernel-kept labels and
// those reserved to the administrator.
bool mayBeRefused(std::string_view name, int error) {
    if (error == ENOTSUP) return true;
    return error == EPERM && (name.starts_with("security.") || name.starts_with("trusted."));
}

int copyExtendedAttributes(const std::string& from, int toFd) {
    std::vector<char> names;
    for (;;) {
        const ssize_t size = llistxattr(from.c_str(), nullptr, 0);
        if (size < 0) return errno == ENOTSUP ? 0 : errno;
        if (size == 0) return 0;
        names.resize(static_cast<std::size_t>(size));
        const ssize_t got = llistxattr(from.c_str(), names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE) return errno;  // ERANGE: it grew meanwhile
    }
    std::vector<char> value;
    for (std::size_t at = 0; at < names.size();) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        if (name.empty()) continue;
        const ssize_t size = lgetxattr(from.c_str(), name.c_str(), nullptr, 0);
        if (size < 0) {
            if (errno == ENODATA) continue;  // removed meanwhile
            return errno;
        }
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = lgetxattr(from.c_str(), name.c_str(), value.data(), value.size());
        if (got < 0) return errno;
        if (fsetxattr(toFd, name.c_str(), value.data(), static_cast<std::size_t>(got), 0) != 0 &&
            !mayBeRefused(name, errno)) {
            return errno;
        }
    }
    return 0;
}

}  // namespace

int copyFileAttributes(const std::string& from, const struct stat& old, int toFd) {
    copyOwner(old, toFd);
    if (fchmod(toFd, old.st_mode & 07777) != 0) return errno;
    return copyExtendedAttributes(from, toFd);
}
