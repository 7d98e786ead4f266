// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// Qt's raster engine hands every fill of about a hundred rows or spans and more (the
// side of a frame, a line of a few hundred pixels, a scroll bar's groove) to the
// application's global thread pool in pieces and waits for them. The window's first
// paint draws a good hundred of those and nothing large enough to gain from threads,
// so the hand-overs would only start the pool's threads and wake them, again and
// again, while the window waits. A FirstPaintThreads holds the pool to one thread
// from its making until release() or its end, which give the pool back the size it
// had.
class FirstPaintThreads {
  public:
    FirstPaintThreads();
    ~FirstPaintThreads();
    FirstPaintThreads(const FirstPaintThreads&) = delete;
    FirstPaintThreads& operator=(const FirstPaintThreads&) = delete;

    // Gives the pool back its size; once only, so a size set since stays.
    void release();

  private:
    int kept_ = 0;  // the pool's size before; 0 once given back
};

}  // namespace platform
