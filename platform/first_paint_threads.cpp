// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/first_paint_threads.h"

#include <QThreadPool>

namespace platform {

// Reads the pool's maximum before clamping it to one, so release() can restore that exact size.
FirstPaintThreads::FirstPaintThreads() : kept_(QThreadPool::globalInstance()->maxThreadCount()) {
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

FirstPaintThreads::~FirstPaintThreads() { release(); }

void FirstPaintThreads::release() {
    // Zero after the first restore, so the destructor later leaves any size set since then alone.
    if (kept_ == 0) return;
    QThreadPool::globalInstance()->setMaxThreadCount(kept_);
    kept_ = 0;
}

}  // namespace platform
