#include <iostream>
#include <string>
#include <vector>

#include "tools/cli/cli_app.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    return runCli(args, std::cout, std::cerr);
}
