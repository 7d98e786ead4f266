#pragma once

#include <string>

// Folder of the running executable, without a trailing separator.
std::string programFolder();

// Makes the program folder the current directory; false when that fails.
bool enterProgramFolder();
