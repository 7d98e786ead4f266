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
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file path names (links followed); nullopt when there is none.
std::optional<FileStamp> stampOf(const std::string& path);
