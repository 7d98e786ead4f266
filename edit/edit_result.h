// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstring>

// What one edit of the SaveEditor did, in one shape for every operation, so a
// refused edit never looks like a done one.
struct EditResult {
    enum class Outcome {
        Done,       // the save changed; count says how much
        Unchanged,  // the edit asked for what the save already holds (or no save is open)
        Refused,    // the edit is not allowed; nothing changed
        NoRoom,     // the change does not fit (no item id left, a table would outgrow the save)
    };
    Outcome outcome = Outcome::Unchanged;
    // Rows, words or items the edit changed (Done only).
    int count = 0;
    // Why it was refused or did not fit: a text of res/ for the face to show in
    // the current script (nullptr when there is nothing to say).
    const char* reason = nullptr;

    static EditResult done(int changed = 1) { return {Outcome::Done, changed, nullptr}; }
    static EditResult unchanged() { return {}; }
    static EditResult refused(const char* why) { return {Outcome::Refused, 0, why}; }
    static EditResult noRoom(const char* why) { return {Outcome::NoRoom, 0, why}; }

    // Reasons are told by their text, not by where it lies: the same literal may
    // lie at two places (one per file that names it, as under the sanitizers).
    bool operator==(const EditResult& other) const {
        return outcome == other.outcome && count == other.count && says(other.reason);
    }
    // The reason is why (nullptr: there is none).
    bool says(const char* why) const {
        return reason == why ||
               (reason != nullptr && why != nullptr && std::strcmp(reason, why) == 0);
    }

    bool isDone() const { return outcome == Outcome::Done; }
    // Nothing went wrong: done, or nothing to do.
    bool ok() const { return outcome == Outcome::Done || outcome == Outcome::Unchanged; }
};
