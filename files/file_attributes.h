// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

#include <string>

// Carries what belongs to a file besides its bytes over to its replacement:
// owner and group where this process may set them, the mode, and the extended
// attributes (POSIX ACLs among them). 0 done, otherwise the errno that stopped it.
int copyFileAttributes(const std::string& from, const struct stat& old, int toFd);
