// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/first_paint_threads.h"

#include <gtest/gtest.h>

#include <QThreadPool>
#include <atomic>

namespace {

// The pool's size whatever it was before, the default or one the program set,
// comes back at release() and at the end, and only once: a size set after the
// release stays.
TEST(FirstPaintThreads, HoldsThePoolToOneThreadAndGivesBackItsSizeOnce) {
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int standard = pool.maxThreadCount();
    for (const int before : {standard, 3, 1, standard + 5}) {
        SCOPED_TRACE(before);
        pool.setMaxThreadCount(before);
        {
            platform::FirstPaintThreads held;
            EXPECT_EQ(pool.maxThreadCount(), 1);
            held.release();
            EXPECT_EQ(pool.maxThreadCount(), before);
            pool.setMaxThreadCount(before + 2);
            held.release();
            EXPECT_EQ(pool.maxThreadCount(), before + 2);
        }
        EXPECT_EQ(pool.maxThreadCount(), before + 2);
        pool.setMaxThreadCount(before);
        { const platform::FirstPaintThreads held; }
        EXPECT_EQ(pool.maxThreadCount(), before);
    }
    pool.setMaxThreadCount(standard);
}

// Work handed to the held pool still runs: every piece, on its one thread.
TEST(FirstPaintThreads, WorkHandedToTheHeldPoolIsDone) {
    QThreadPool& pool = *QThreadPool::globalInstance();
    const int standard = pool.maxThreadCount();
    {
        const platform::FirstPaintThreads held;
        std::atomic<int> done = 0;
        for (int i = 0; i < 8; ++i) pool.start([&done] { ++done; });
        ASSERT_TRUE(pool.waitForDone(10000));
        EXPECT_EQ(done.load(), 8);
    }
    EXPECT_EQ(pool.maxThreadCount(), standard);
}

}  // namespace
