// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/key_sequences.h"

#include <QKeyEvent>

namespace platform {

QList<QKeySequence> keySequences(const std::array<const char*, 3>& keys) {
    QList<QKeySequence> sequences;
    for (const char* key : keys) {
        // A null entry ends the list, so {"Ctrl+S", nullptr, nullptr} yields one sequence and
        // later slots are never read.
        if (key == nullptr) break;
        sequences.append(
            QKeySequence::fromString(QString::fromUtf8(key), QKeySequence::PortableText));
    }
    return sequences;
}

bool keyMatches(const QKeyEvent& event, const std::array<const char*, 3>& keys) {
    // Dropping KeypadModifier makes the keypad's Enter compare equal to plain Enter; only
    // single-chord sequences can match one key press.
    const QKeyCombination pressed(event.modifiers() & ~Qt::KeypadModifier,
                                  static_cast<Qt::Key>(event.key()));
    for (const QKeySequence& sequence : keySequences(keys)) {
        if (sequence.count() == 1 && sequence[0] == pressed) return true;
    }
    return false;
}

}  // namespace platform
