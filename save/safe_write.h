#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <span>
#include <string>

// Replaces a file without ever leaving it half written: the bytes go to a
// temporary file in the target's folder, are synced, and only then renamed over
// the target. On any failure the target is untouched and the temporary is gone.

// The low-level write; same contract as write(2). Tests pass one that fails
// half way to make a short write or a full disk happen for real.
using RawWriter = std::function<ssize_t(int fd, const void* data, std::size_t size)>;

RawWriter posixWriter();

// true when the whole of bytes is in place at path. A path that is a symbolic link
// replaces the file the link points at; a link that points nowhere is refused.
bool safeWriteFile(const std::string& path, std::span<const unsigned char> bytes,
                   const RawWriter& writer = posixWriter());
