// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The folder of the settings file for programs in programFolder. The file stays
// beside the program where that folder can be written and the programs do not run
// from an installed prefix (a build tree, an unpacked copy); otherwise it is the
// same file in the user's configuration folder (QStandardPaths::AppConfigLocation),
// so that a system-wide install keeps each user's settings apart and never writes
// into the program folder.
std::string settingsFolderFor(const std::string& programFolder);
