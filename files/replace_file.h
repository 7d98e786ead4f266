// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <span>
#include <string>

#include "files/safe_write.h"

// The step every safe write shares: the blocks into a fresh temporary beside path,
// synced, then renamed onto path. With like, the temporary first takes its
// owner, mode and extended attributes from the file attributesFrom names (stat
// like); without, it keeps the mode a new file gets in that folder. With
// noReplace an existing path is left alone and the write fails with EEXIST. With
// expected, path must still be that file just before the rename, else nothing is
// replaced and outcome.failure says Changed. Fills outcome's written, error,
// folderSynced and stamp (of the file in place after the rename).
void replaceFile(const std::string& path, ByteBlocks blocks, const RawWriter& writer,
                 const std::string& attributesFrom, const struct stat* like, bool noReplace,
                 WriteOutcome& outcome, const FileStamp* expected = nullptr);

// The same with the bytes from source.
void replaceFile(const std::string& path, const ByteSource& source, const RawWriter& writer,
                 const std::string& attributesFrom, const struct stat* like, bool noReplace,
                 WriteOutcome& outcome, const FileStamp* expected = nullptr);

// The folder part of a path: "." for a bare name, "/" for a name at the root.
std::string folderOf(const std::string& path);
