// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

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

    bool operator==(const EditResult&) const = default;

    bool isDone() const { return outcome == Outcome::Done; }
    // Nothing went wrong: done, or nothing to do.
    bool ok() const { return outcome == Outcome::Done || outcome == Outcome::Unchanged; }
};
