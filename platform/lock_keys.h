// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>

namespace platform {

// Whether the keyboard's lock keys are on.
struct LockKeys {
    bool caps = false;
    bool num = false;
    bool scroll = false;
    bool operator==(const LockKeys&) const = default;
};

// The lock keys' state as the window system shows it on the keyboard's lights;
// nothing where it cannot be read (a window system other than X11).
std::optional<LockKeys> readLockKeys();

// Stands in for the window system while set; returns the previous reader.
using LockKeyReader = std::function<std::optional<LockKeys>()>;
LockKeyReader setLockKeyReader(LockKeyReader reader);

}  // namespace platform
