#include "tools/cli/interrupt_cleanup.h"

#include <signal.h>

#include "files/pending_temporary.h"

namespace {

void removeAndEnd(int signal) {
    pending_temporary::removeNow();
    ::signal(signal, SIG_DFL);
    raise(signal);
}

}  // namespace

void installInterruptCleanup() {
    struct sigaction action {};
    action.sa_handler = removeAndEnd;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM}) sigaction(signal, &action, nullptr);
}
