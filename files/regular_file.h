// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <string>

// The one way this program opens a file it reads: without blocking (a FIFO
// without a writer or a device never holds the caller up) and only when it is a
// regular file. Used for saves and for the data lists alike. The name is
// resolved by resolvePath, so a link planted in a shared sticky folder is refused.
struct RegularFile {
    enum class Refusal { None, CannotOpen, Folder, NotRegular, SharedLink };

    int fd = -1;  // open for reading, blocking again, close-on-exec; -1 when refused
    Refusal refusal = Refusal::CannotOpen;
    int error = 0;  // errno of a failed open
    struct stat info {};

    static RegularFile open(const std::string& path);

    RegularFile() = default;
    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();
};
