// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The temporary file a write has open at this moment, so a signal handler can
// remove it before the program ends. One at a time: writes never overlap.
namespace pending_temporary {

void set(const std::string& path);
void clear();
// Async-signal-safe: unlinks the pending temporary, if any.
void removeNow();

}  // namespace pending_temporary
