// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/temporary_name.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <memory>

namespace {

// Names are kPrefix, then kRandomLetters picks from kLetters, then kSuffix: 6 + 10 + 4 = 20
// characters, the exact length matches() requires.
constexpr std::string_view kPrefix = ".crvn-";
constexpr std::string_view kSuffix = ".tmp";
constexpr std::size_t kRandomLetters = 10;
constexpr std::string_view kLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

bool isLetter(char c) { return kLetters.find(c) != std::string_view::npos; }

struct FolderCloser {
    void operator()(DIR* folder) const { closedir(folder); }
};

}  // namespace

namespace temporary_name {

std::string in(const std::string& folder) {
    std::array<unsigned char, kRandomLetters> random{};
    std::size_t got = 0;
    while (got < random.size()) {
        // getrandom may fill fewer bytes than asked, so it is called again for the rest; on an
        // error or a zero answer the remaining bytes stay zero from the initialiser, and only the
        // salt varies them.
        const ssize_t n = getrandom(random.data() + got, random.size() - got, 0);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    // Without randomness the name still differs per process and call.
    static unsigned counter = 0;
    const unsigned salt = static_cast<unsigned>(getpid()) * 2654435761u + ++counter;
    std::string name(kPrefix);
    for (std::size_t i = 0; i < kRandomLetters; ++i)
        name += kLetters[(random[i] + (salt >> (i % 4 * 8))) % kLetters.size()];
    name += kSuffix;
    // The root folder gets no extra slash, so the result there is a single slash before the name.
    return folder == "/" ? "/" + name : folder + "/" + name;
}

bool matches(std::string_view name) {
    if (name.size() != kPrefix.size() + kRandomLetters + kSuffix.size()) return false;
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
    for (const char c : name.substr(kPrefix.size(), kRandomLetters))
        if (!isLetter(c)) return false;
    return true;
}

int removeStale(const std::string& folder) {
    const std::unique_ptr<DIR, FolderCloser> entries(opendir(folder.c_str()));
    if (!entries) return 0;
    const int folderFd = dirfd(entries.get());
    int removed = 0;
    while (const dirent* entry = readdir(entries.get())) {
        if (!matches(entry->d_name)) continue;
        // O_NOFOLLOW makes the open fail on a link that bears the name, and O_NONBLOCK keeps a
        // FIFO from blocking it; such entries are then passed over.
        const int fd = openat(folderFd, entry->d_name,
                              O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY);
        if (fd < 0) continue;
        struct stat info {};
        // Only our own regular files, and only when no write holds them.
        const bool stale = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                           info.st_uid == geteuid() && flock(fd, LOCK_EX | LOCK_NB) == 0;
        // The name is unlinked while the lock is still held; closing fd afterwards releases it.
        if (stale && unlinkat(folderFd, entry->d_name, 0) == 0) ++removed;
        close(fd);
    }
    return removed;
}

}  // namespace temporary_name
