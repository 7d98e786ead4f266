// SPDX-License-Identifier: GPL-3.0-or-later
// crvn-demo-save [FOLDER]: writes demo-halvet.sav and demo-ostrel.sav into FOLDER
// (default: the current folder; made when missing), from the data lists the
// program finds (beside itself, or in the installed data folder).
#include <iostream>
#include <string>
#include <vector>

#include "tools/demo_save/demo_save_cli.h"

int main(int argc, char** argv) {
    return runDemoSave(std::vector<std::string>(argv, argv + argc), std::cout, std::cerr);
}
