// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

namespace platform {

// What a start waits for on the system rather than on its own window: the session
// bus's connection (without a bus, the bus library first runs its launcher and waits
// for it to fail) and the scan of the installed fonts. Both are made on threads of
// their own while the window is being built; whoever asks for one of them before it
// is done waits for it inside Qt, as it would have without the threads.
class StartWarmUp {
  public:
    // Starts both; needs the application object.
    StartWarmUp();
    // Waits for both.
    ~StartWarmUp();
    StartWarmUp(const StartWarmUp&) = delete;
    StartWarmUp& operator=(const StartWarmUp&) = delete;

    void wait();

  private:
    std::thread bus_;
    std::thread fonts_;
};

}  // namespace platform
