// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/cli_app.h"

// All of the program's work and its exit code come from cliMain.
int main(int argc, char** argv) { return cliMain(argc, argv); }
