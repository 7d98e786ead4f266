// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/start_warm_up.h"

#include <QDBusConnection>
#include <QFontDatabase>

namespace platform {

// Each thread makes one Qt call and discards its result, only so that the call's setup is done
// before the window needs it.
StartWarmUp::StartWarmUp()
    : bus_([] { (void)QDBusConnection::sessionBus().isConnected(); }),
      fonts_([] { (void)QFontDatabase::families(); }) {}

StartWarmUp::~StartWarmUp() { wait(); }

void StartWarmUp::wait() {
    // The joinable checks let wait() and then the destructor both run without joining a thread
    // twice.
    if (bus_.joinable()) bus_.join();
    if (fonts_.joinable()) fonts_.join();
}

}  // namespace platform
