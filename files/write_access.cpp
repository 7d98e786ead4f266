// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/write_access.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

WriteAccess writeAccess(const std::string& path) {
    // With the effective ids, as the write itself will run. No file reached
    // (none there, a path through a file) is for the write to find out.
    if (faccessat(AT_FDCWD, path.c_str(), F_OK, AT_EACCESS) != 0) return WriteAccess::Missing;
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? WriteAccess::Writable
                                                                    : WriteAccess::ReadOnly;
}

int writeAccessError(const std::string& path) {
    if (faccessat(AT_FDCWD, path.c_str(), F_OK, AT_EACCESS) != 0) return 0;
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}
