// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QList>
#include <array>

class QKeyEvent;

namespace platform {

// The keys of a binding in res/key_bindings.h (portable text, null past the last).
QList<QKeySequence> keySequences(const std::array<const char*, 3>& keys);

// Whether the key pressed is one of them; the keypad's mark does not count, so the
// keypad's Enter is Enter.
bool keyMatches(const QKeyEvent& event, const std::array<const char*, 3>& keys);

}  // namespace platform
