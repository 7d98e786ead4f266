#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "files/safe_write.h"

// The file as it was before this program first replaced it, kept beside it.
namespace backup {

// NAME.bak beside path.
std::string pathFor(const std::string& path);

// Makes pathFor(path) from the regular file at path (stat old, at most maxBytes)
// unless something by that name exists already, so a later save never replaces it. It is written
// the safe way and takes the original's owner, mode and attributes. 0 when the
// backup is there, otherwise the errno that stopped it; made tells whether this
// call wrote it.
int keep(const std::string& path, const struct stat& old, std::uint64_t maxBytes,
         const RawWriter& writer, bool& made);

}  // namespace backup
