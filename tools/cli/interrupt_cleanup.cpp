// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/interrupt_cleanup.h"

#include <signal.h>

#include "files/pending_temporary.h"

namespace {

// The handler removes the pending temporary file, puts back the default action and raises the
// signal again. The signal stays blocked until the handler returns, so the process then ends by
// it.
void removeAndEnd(int signal) {
    pending_temporary::removeNow();
    ::signal(signal, SIG_DFL);
    raise(signal);
}

}  // namespace

void installInterruptCleanup() {
    struct sigaction action {};
    action.sa_handler = removeAndEnd;
    // No other signal is blocked while the handler runs.
    sigemptyset(&action.sa_mask);
    for (const int signal :
         {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGVTALRM,
          SIGPROF, SIGPOLL, SIGPWR, SIGABRT, SIGSYS, SIGSTKFLT})
        sigaction(signal, &action, nullptr);
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaction(signal, &action, nullptr);
    ::signal(SIGXFSZ, SIG_IGN);
}
