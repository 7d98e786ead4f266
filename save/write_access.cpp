#include "save/write_access.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

WriteAccess writeAccess(const std::string& path) {
    // With the effective ids, as the write itself will run.
    if (faccessat(AT_FDCWD, path.c_str(), F_OK, AT_EACCESS) != 0 && errno == ENOENT)
        return WriteAccess::Missing;
    return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? WriteAccess::Writable
                                                                    : WriteAccess::ReadOnly;
}
