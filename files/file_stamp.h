// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

// What tells one version of a file from another: a replaced file has a new
// inode, a file written in place a new size or modification time, and a file
// whose modification time was put back still has a new change time.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::int64_t changedSeconds = 0;
    std::int64_t changedNanoseconds = 0;

    static FileStamp of(const struct stat& info);
    // The same file with the same size and modification time: what a user sees
    // as "not changed" (a new owner or link leaves it so).
    bool operator==(const FileStamp& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modifiedSeconds == other.modifiedSeconds &&
               modifiedNanoseconds == other.modifiedNanoseconds;
    }
    // Also the same change time: nothing at all was done to the file, not even a
    // rewrite whose modification time was put back. What a write checks before it
    // replaces a file it read.
    bool identical(const FileStamp& other) const {
        return *this == other && changedSeconds == other.changedSeconds &&
               changedNanoseconds == other.changedNanoseconds;
    }
};

// The stamp of the file path names (links followed); nullopt when there is none.
std::optional<FileStamp> stampOf(const std::string& path);
