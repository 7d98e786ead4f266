// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// Runs body in a forked child under an ordinary uid and gid (no other groups),
// for tests of what a user who is not root may do: tests run as root, and root
// passes every permission check. The child's exit code is the body's answer;
// kCannotDrop when the ids could not be taken (not root), kCrashed when the
// child did not exit normally.
namespace as_user {

inline constexpr int kCannotDrop = 200;
inline constexpr int kCrashed = 201;
inline constexpr uid_t kUser = 54321;  // ids no account uses
inline constexpr uid_t kOther = 54322;

inline int run(uid_t uid, const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0) return kCrashed;
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setresgid(uid, uid, uid) != 0 ||
            setresuid(uid, uid, uid) != 0) {
            _exit(kCannotDrop);
        }
        _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return kCrashed;
    return WEXITSTATUS(status);
}

}  // namespace as_user

// Skips the test when the ids cannot be dropped here.
#define RUN_AS_USER_OR_SKIP(result, uid, body)  \
    const int result = as_user::run(uid, body); \
    if (result == as_user::kCannotDrop) GTEST_SKIP() << "cannot take an ordinary uid (not root)"
