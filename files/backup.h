// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <string>

#include "files/safe_write.h"

// The file as it was before this program first replaced it, kept beside it.
namespace backup {

// NAME.bak beside path.
std::string pathFor(const std::string& path);

// Makes pathFor(path) from the regular file at path (stat old, at most
// options.backupMaxBytes) unless something by that name exists already, so a later
// save never replaces it. It is written the safe way and takes the original's
// owner, mode and attributes. A name already taken by something that holds no copy
// (a folder, FIFO, socket, dangling link, a file under options.backupMinBytes) is
// left alone and said in outcome.backupSkipped. 0 when the write may go on,
// otherwise the errno that stopped the backup; outcome.backupMade tells whether this
// call wrote it.
int keep(const std::string& path, const struct stat& old, const WriteOptions& options,
         const RawWriter& writer, WriteOutcome& outcome);

}  // namespace backup
