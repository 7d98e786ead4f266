// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

// An advisory lock on the file a path names, held from the read of a save to the
// rename that replaces it, so two programs editing one save take turns instead
// of one losing the other's change. Every writer of this program takes it.
class FileLock {
  public:
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Asked each time the lock is held by another program: true to try again
    // (after waiting a little), false to give up.
    using Wait = std::function<bool()>;

    // Takes the lock on the file path names now. A save is replaced by a rename,
    // so a lock won on the file a path used to name is let go and taken again on
    // the new one. 0 locked; ENOENT when there is no file (nothing to guard);
    // EWOULDBLOCK when wait gave up; otherwise the errno that stopped it. Without
    // wait it waits in the kernel until the lock is free.
    int acquire(const std::string& path, const Wait& wait = {});
    // One try that never waits: EWOULDBLOCK while another program holds it.
    int tryAcquire(const std::string& path);
    void release();
    bool held() const { return fd_ >= 0; }

  private:
    int take(const std::string& path, bool block);

    int fd_ = -1;
};
