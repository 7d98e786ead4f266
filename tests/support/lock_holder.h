// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

// Another process that holds the advisory lock of a file, as `flock -x FILE sleep`
// would, from construction until release() or the end of the scope. With a
// lifetime it lets go by itself after that many seconds (so that a program under
// test that waits for the lock can be seen to go on).
class LockHolder {
  public:
    explicit LockHolder(const std::string& path, unsigned lifetimeSeconds = 0) {
        int ready[2];
        if (pipe(ready) != 0) return;
        child_ = fork();
        if (child_ == 0) {
            close(ready[0]);
            const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            flock(fd, LOCK_EX);
            (void)!write(ready[1], "x", 1);
            if (lifetimeSeconds > 0) {
                sleep(lifetimeSeconds);
                _exit(0);
            }
            for (;;) pause();
        }
        char byte = 0;
        close(ready[1]);
        held_ = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
    }
    ~LockHolder() { release(); }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

    bool held() const { return held_; }
    void release() {
        if (child_ <= 0) return;
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
        child_ = -1;
    }

  private:
    pid_t child_ = -1;
    bool held_ = false;
};
