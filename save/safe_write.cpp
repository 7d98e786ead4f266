#include "save/safe_write.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool writeAll(int fd, std::span<const unsigned char> bytes, const RawWriter& writer) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = writer(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A writer that makes no progress would loop forever; treat it as a full disk.
        if (n == 0 || static_cast<std::size_t>(n) > bytes.size() - done) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool syncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0;
    return close(fd) == 0 && synced;
}

// The file a path names: a symbolic link is followed to the file it points at, so a
// save kept behind a link is replaced where it lives and the link stays a link.
// Empty when the link leads nowhere.
std::string fileBehind(const std::string& path) {
    struct stat link {};
    if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return {};
    std::string target(resolved);
    free(resolved);
    return target;
}

}  // namespace

RawWriter posixWriter() {
    return [](int fd, const void* data, std::size_t size) { return write(fd, data, size); };
}

bool safeWriteFile(const std::string& named, std::span<const unsigned char> bytes,
                   const RawWriter& writer) {
    if (named.empty()) return false;
    const std::string path = fileBehind(named);
    if (path.empty()) return false;

    // Keep the mode of the file being replaced; a new file gets the usual
    // 0666 less umask from open below.
    struct stat old {};
    bool replacing = false;
    if (stat(path.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) return false;
        replacing = true;
    } else if (errno != ENOENT) {
        return false;
    }

    const std::string folder = folderOf(path);
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;

    bool ok = writeAll(fd, bytes, writer);
    if (ok) {
        mode_t mode = old.st_mode & 07777;
        if (!replacing) {
            const mode_t mask = umask(0);
            umask(mask);
            mode = 0666 & ~mask;
        }
        ok = fchmod(fd, mode) == 0;
    }
    ok = ok && fsync(fd) == 0;
    // close is checked: some file systems report a failed write only here.
    if (close(fd) != 0) ok = false;
    ok = ok && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    // The rename is only durable once the folder is synced.
    return syncFolder(folder);
}
