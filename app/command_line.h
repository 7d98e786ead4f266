// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// crvn-edit's command line, read before any window exists: one optional save,
// --help, --version and "--"; the toolkit's own options (-platform NAME, -style
// NAME, -reverse...) are kept for it in their order.
struct CommandLine {
    enum class Action { Run, Help, Version, Usage };
    Action action = Action::Run;
    std::string file;                      // empty: an empty document
    std::vector<std::string> toolkitArgs;  // the toolkit's options with their values
    std::string error;                     // for Usage: what was wrong, one line
};

// args: the command line after the program name, as the system gave it.
CommandLine parseCommandLine(const std::vector<std::string>& args);
