// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/pending_temporary.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

char pendingPath[PATH_MAX + 1];
std::atomic<bool> armed{false};

}  // namespace

namespace pending_temporary {

void set(const std::string& path) {
    // Disarmed during the copy so a signal never unlinks half a name; a name longer than PATH_MAX
    // stays disarmed.
    armed.store(false);
    if (path.size() > PATH_MAX) return;
    std::memcpy(pendingPath, path.c_str(), path.size() + 1);
    armed.store(true);
}

void clear() { armed.store(false); }

void removeNow() {
    // The exchange disarms as it reads, so the file is unlinked at most once.
    if (armed.exchange(false)) unlink(pendingPath);
}

}  // namespace pending_temporary
