// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Folder of the running executable, without a trailing separator. A program
// started through a symbolic link gets the folder of the file the link names.
std::string programFolder();

// The folder holding hlvt_data/ and ostr_data/ for programs in folder: the folder
// itself when the lists are beside the programs (a build tree, an unpacked copy),
// else the installed data folder relative to it when that holds them, else the
// folder itself so that a missing list is reported where it was first looked for.
std::string dataFolderFor(const std::string& folder);

// dataFolderFor(programFolder()).
std::string dataFolder();

// True when the lists of folder come from the installed data folder rather than
// from beside the programs: the programs run from an installed prefix.
bool runsInstalled(const std::string& folder);
