// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <vector>

// crvn-demo-save's command line: args as main receives them (the program name
// first). Writes the two demo saves into the folder named, or the current one,
// from the data lists beside the program; prints their paths. Answers 0 done or
// help shown, 1 the saves cannot be made, 2 a wrong argument.
int runDemoSave(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
