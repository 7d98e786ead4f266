// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

// The whole command line of crvn-cli: args[0] is the program name. Parses the
// arguments, makes the named paths absolute against the current folder, runs one
// command and answers its cli_exit code. Never throws for a bad argument or file.
int runCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The same with the input that apply reads for "-" (runCli above: standard input).
int runCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err);

// The program itself: standard streams that are closed get a stand-in on which
// every write fails (so no file the tool opens takes their number and receives its
// output), the signal handling of installInterruptCleanup, then runCli on the
// process's own streams.
int cliMain(int argc, char** argv);
