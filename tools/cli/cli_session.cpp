// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/cli_session.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>

#include "res/item_edit_texts.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/cli_messages.h"
#include "tools/cli/cli_texts.h"

// Only the file name goes through printable; the reason is written as given, for example
// "crvn-cli: /saves/a.sav: the file is empty".
void reportError(std::ostream& err, std::string_view file, std::string_view reason) {
    err << cli_texts::kProgram << ": " << cli_messages::printable(file) << ": " << reason << '\n';
}

// The value and table texts are built once and each case uses what it needs; for example
// kTablePastEnd with table 3 and value 120 gives "damaged save: table 3 (120 records) runs past
// the end of the file".
std::string damageReason(const SaveFile::DamageReport& damage) {
    using Damage = SaveFile::Damage;
    const std::string value = std::to_string(damage.value);
    const std::string table = "table " + std::to_string(damage.table);
    std::string what;
    switch (damage.part) {
        case Damage::kHeaderPastEnd:
            what = "the file (" + value + " bytes) is shorter than the header of its variant";
            break;
        case Damage::kNegativeTailWords:
            what = "the header's tail word count " + value + " is negative";
            break;
        case Damage::kTailPastEnd:
            what = "the header's " + value + " tail words run past the end of the file";
            break;
        case Damage::kNegativeCount:
            what = table + "'s record count " + value + " is negative";
            break;
        case Damage::kTablePastEnd:
            what = table + " (" + value + " records) runs past the end of the file";
            break;
        case Damage::kNone:
            what = "the header or the tables do not fit the file";
            break;
    }
    return cli_texts::kDamaged + what;
}

// Only a result carrying the editing layer's no-item-id text gets that line; any other no-room
// result is reported as a full table. The code is always kNoRoom (4).
int reportNoRoom(std::ostream& err, std::string_view file, const EditResult& result) {
    reportError(err, file,
                result.says(item_edit_texts::kNoItemIdLeft) ? cli_texts::kNoItemIdLeft
                                                            : cli_texts::kTableFull);
    return cli_exit::kNoRoom;
}

// The options go into the session's state and catalogue before any open, so the first open already
// uses the save type, script and data folder; an empty writer leaves the session's own write in
// place.
CliSession::CliSession(const CliOptions& options)
    : session_({.lockWhileOpen = true,
                .removeStaleTemporaries = true,
                .refuseReadOnly = true,
                .refuseChangedOnDisk = true}),
      waitSeconds_(options.waitSeconds) {
    session_.state().saveTypeSetting = options.saveType;
    session_.state().textScript = options.script;
    session_.catalogue().setDataRoot(options.dataDir);
    session_.setKeepBackup(options.backup);
    if (options.writer) session_.setRawWriter(options.writer);
}

// path_ is set before the open so an error line names the file even when the open fails.
int CliSession::open(const std::string& path, std::ostream& err) {
    path_ = path;
    const int result = session_.open(path);
    return answerOpen(result, session_.lastRead(), save().lastDamage(), err);
}

// Data list warnings come first, whether the open succeeded or not, so they precede any error
// line; any result other than 1 is reported and answers 0.
int CliSession::answerOpen(int result, const SaveRead& read, const SaveFile::DamageReport& damage,
                           std::ostream& err) {
    for (const GameCatalogue::ListProblem& problem : catalogue().listProblems())
        reportError(err, problem.file, cli_messages::listProblem(problem));
    if (result == 1) return 1;
    reportOpenFailure(result, read, damage, err);
    return 0;
}

// A read failure wins; otherwise a negative result means the parse was refused with a damage
// report, and any other result means no known variant matched.
void CliSession::reportOpenFailure(int result, const SaveRead& read,
                                   const SaveFile::DamageReport& damage, std::ostream& err) {
    const std::string unread = cli_messages::readFailure(read);
    if (!unread.empty()) {
        reportError(err, path_, unread);
    } else {
        reportError(err, path_, result < 0 ? damageReason(damage) : cli_texts::kNotASave);
    }
}

// The waiter is installed again on each lock or write so it reports on the err of that call. With
// waitSeconds 30 it tries every 100 ms, prints the waiting line once after about a second, and
// gives up after 30 s; with 0 it tries once and gives up at once.
void CliSession::waitOn(std::ostream& err) {
    session_.setLockWaiter([this, &err](const std::string& path,
                                        const std::function<bool()>& tryNow) {
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        const auto limit = std::chrono::seconds(waitSeconds_);
        bool told = false;
        for (;;) {
            // Trying before measuring means a free lock is taken without any sleep.
            if (tryNow()) return true;
            const Clock::duration waited = Clock::now() - start;
            if (waited >= limit) break;
            if (!told && waited >= cli_values::kTellWaitingAfter) {
                reportError(
                    err, path,
                    cli_texts::kWaiting + std::to_string(waitSeconds_) + cli_texts::kWaitHint);
                told = true;
            }
            // Sleeping at most the time left keeps the last try from landing past the limit.
            std::this_thread::sleep_for(
                std::min<Clock::duration>(cli_values::kLockRetry, limit - waited));
        }
        reportError(
            err, path,
            cli_texts::kStillLocked + std::to_string(waitSeconds_) + cli_texts::kStillLockedEnd);
        return false;
    });
}

int CliSession::lockForEditing(const CliFiles& files, std::ostream& err) {
    waitOn(err);
    const int error = session_.lockForEditing(files.save, files.output);
    if (error == EWOULDBLOCK) return 0;  // the wait said why
    if (error != 0) {
        reportError(err, files.save, cli_messages::withReason(cli_texts::kCannotLock, error));
        return 0;
    }
    return 1;
}

int CliSession::openForEditing(const CliFiles& files, std::ostream& err) {
    return lockForEditing(files, err) != 0 ? open(files.save, err) : 0;
}

// open() is bypassed here, so path_ is set directly for the error lines that follow.
int CliSession::openTableForEditing(const CliFiles& files, int t, std::ostream& err) {
    if (lockForEditing(files, err) == 0) return 0;
    path_ = files.save;
    const int result = session_.openHeldTable(files.save, t);
    return answerOpen(result, session_.lastRead(), save().lastDamage(), err);
}

// The read outcome and damage come from the stream, not from the session's last whole read.
int CliSession::openStream(SaveStream& stream, std::ostream& err, SaveSession::Lists lists) {
    path_ = stream.path();
    const int result = session_.openStream(stream, lists);
    return answerOpen(result, stream.lastRead(), stream.lastDamage(), err);
}

int CliSession::openStreamForEditing(SaveStream& stream, const CliFiles& files, std::ostream& err) {
    return lockForEditing(files, err) != 0 ? openStream(stream, err, SaveSession::Lists::Skip) : 0;
}

void CliSession::reportStreamFailure(const SaveStream& stream, std::ostream& err) {
    reportOpenFailure(stream.result(), stream.lastRead(), stream.lastDamage(), err);
}

// An empty target means the file last opened, held in path_.
int CliSession::write(const std::string& target, std::ostream& err) {
    const std::string& to = target.empty() ? path_ : target;
    waitOn(err);
    const SaveSession::WriteResult result = session_.write(to);
    // A save held in part that changed under a write to another file is named itself.
    const bool saveChanged = result == SaveSession::WriteResult::Failed && save().heldFileChanged();
    return reportWrite(result, session_.lastWrite(), saveChanged ? path_ : to, err);
}

int CliSession::writeStream(SaveStream& stream, const std::string& target, std::ostream& err) {
    const std::string& to = target.empty() ? path_ : target;
    waitOn(err);
    WriteOutcome outcome;
    const SaveSession::WriteResult result = session_.writeStream(stream, to, outcome);
    // A failed write whose stream did not end with result 1 ran out of source bytes, so it is
    // reported as a read failure, not a write failure.
    if (result == SaveSession::WriteResult::Failed && stream.result() != 1) {
        // The save itself fell short while it was copied: nothing was replaced.
        reportStreamFailure(stream, err);
        return 0;
    }
    return reportWrite(result, outcome, to, err);
}

// Written answers 1 even when it adds warning lines; Busy answers 0 silently because the waiter
// already printed why.
int CliSession::reportWrite(SaveSession::WriteResult result, const WriteOutcome& outcome,
                            const std::string& to, std::ostream& err) {
    switch (result) {
        case SaveSession::WriteResult::Written:
            if (!outcome.folderSynced) reportError(err, to, cli_texts::kFolderNotSynced);
            if (outcome.otherNames > 0)
                reportError(err, to, cli_messages::otherNames(outcome.otherNames));
            if (outcome.backupSkipped != WriteOutcome::BackupSkipped::None)
                reportError(err, to, cli_messages::backupSkipped(outcome.backupSkipped, to));
            return 1;
        case SaveSession::WriteResult::ReadOnly:
            // The read-only refusal is worded with the EACCES text, since the session gives no
            // errno for it.
            reportError(err, to,
                        cli_messages::withReason(cli_texts::kReadOnly, EACCES) + "; " +
                            cli_texts::kAsItWas);
            return 0;
        case SaveSession::WriteResult::Busy:
            return 0;  // the wait said why
        case SaveSession::WriteResult::Declined:
        case SaveSession::WriteResult::Failed:
            break;
    }
    reportError(err, to, cli_messages::writeFailure(outcome, to));
    return 0;
}
