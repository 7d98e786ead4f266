#include <iostream>
#include <string>
#include <vector>

#include "tools/cli/cli_app.h"
#include "tools/cli/interrupt_cleanup.h"

int main(int argc, char** argv) {
    installInterruptCleanup();
    const std::vector<std::string> args(argv, argv + argc);
    return runCli(args, std::cout, std::cerr);
}
