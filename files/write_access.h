// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Whether the user may replace a file, as the window and the tool both ask it
// before a save. The rename that replaces a file asks only the folder, so the
// file's own mode and owner must be asked here: a file the user may not write
// is not theirs to replace.
enum class WriteAccess { Missing, Writable, ReadOnly };

WriteAccess writeAccess(const std::string& path);
// Why the user may not write path (EACCES, EROFS, EPERM...), as the system says it;
// 0 when they may, or when there is no file there.
int writeAccessError(const std::string& path);
