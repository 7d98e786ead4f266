// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "tools/cli/cli_app.h"
#include "tools/cli/interrupt_cleanup.h"

namespace {

// /dev/null opened the other way round: reads of input and writes of output fail
// as they would on a closed stream, and the number stays taken.
void guardStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

}  // namespace

int cliMain(int argc, char** argv) {
    guardStandardStreams();
    installInterruptCleanup();
    const std::vector<std::string> args(argv, argv + argc);
    return runCli(args, std::cin, std::cout, std::cerr);
}
