#include "tools/cli/cli_session.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "files/replace_file.h"
#include "files/resolve_path.h"
#include "files/temporary_name.h"
#include "files/write_access.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/cli_messages.h"
#include "tools/cli/cli_texts.h"

void reportError(std::ostream& err, std::string_view file, std::string_view reason) {
    err << cli_texts::kProgram << ": " << cli_messages::printable(file) << ": " << reason << '\n';
}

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

int reportNoRoom(std::ostream& err, std::string_view file, int result) {
    reportError(
        err, file,
        result == SaveFile::kNoItemIdLeft ? cli_texts::kNoItemIdLeft : cli_texts::kTableFull);
    return cli_exit::kNoRoom;
}

CliSession::CliSession(const CliOptions& options)
    : backup_(options.backup), waitSeconds_(options.waitSeconds) {
    state_.saveTypeSetting = options.saveType;
    state_.textScript = options.script;
    catalogue_.setDataRoot(options.dataDir);
    save_.setWriteOptions({.backup = options.backup});
}

int CliSession::open(const std::string& path, std::ostream& err) {
    path_ = path;
    const int result = save_.ReadSaveFile(path);
    for (const GameCatalogue::ListProblem& problem : catalogue_.listProblems())
        reportError(err, problem.file, cli_messages::listProblem(problem));
    if (result == 1) return 1;
    const std::string unread = cli_messages::readFailure(save_.lastRead());
    if (!unread.empty()) {
        reportError(err, path, unread);
    } else {
        reportError(err, path,
                    result < 0 ? damageReason(save_.lastDamage()) : cli_texts::kNotASave);
    }
    return 0;
}

bool CliSession::lockFor(const std::string& path, bool output, FileLock& lock,
                         std::ostream& err) const {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto limit = std::chrono::seconds(waitSeconds_);
    bool told = false;
    const FileLock::Wait wait = [&] {
        const Clock::duration waited = Clock::now() - start;
        if (waited >= limit) return false;
        if (!told && waited >= cli_values::kTellWaitingAfter) {
            reportError(err, path,
                        cli_texts::kWaiting + std::to_string(waitSeconds_) + cli_texts::kWaitHint);
            told = true;
        }
        std::this_thread::sleep_for(
            std::min<Clock::duration>(cli_values::kLockRetry, limit - waited));
        return true;
    };
    // A path that is no lockable file is left to open or write, which say why.
    const int error = lock.acquire(path, wait);
    if (error == EWOULDBLOCK) {
        reportError(
            err, path,
            cli_texts::kStillLocked + std::to_string(waitSeconds_) + cli_texts::kStillLockedEnd);
        return false;
    }
    // An output that cannot be opened to be locked is the write's to refuse.
    if (error != 0 && error != ENOENT && error != EINVAL && !output) {
        reportError(err, path, cli_messages::withReason(cli_texts::kCannotLock, error));
        return false;
    }
    return true;
}

int CliSession::openForEditing(const CliFiles& files, std::ostream& err) {
    output_ = files.output;
    struct Wanted {
        std::string path;
        std::string file;  // resolved: one file is locked once, and all in one order
        FileLock* lock;
    };
    std::vector<Wanted> wanted{{files.save, resolvePath(files.save).path, &lock_}};
    if (!files.output.empty()) {
        const std::string file = resolvePath(files.output).path;
        if (file != wanted.front().file) wanted.push_back({files.output, file, &outputLock_});
    }
    // Two runs that each write the other's input wait in turn instead of for ever.
    std::sort(wanted.begin(), wanted.end(),
              [](const Wanted& a, const Wanted& b) { return a.file < b.file; });
    for (const Wanted& one : wanted)
        if (!lockFor(one.path, one.lock == &outputLock_, *one.lock, err)) return 0;
    if (outputLock_.held()) outputStamp_ = stampOf(files.output);
    return open(files.save, err);
}

int CliSession::write(const std::string& target, std::ostream& err) {
    const std::string& to = target.empty() ? path_ : target;
    if (writeAccess(to) == WriteAccess::ReadOnly) {
        reportError(
            err, to,
            cli_messages::withReason(cli_texts::kReadOnly, EACCES) + "; " + cli_texts::kAsItWas);
        return 0;
    }
    const ResolvedPath file = resolvePath(to);
    // Left by a run of ours that was killed; only files no write holds go.
    if (file.usable()) temporary_name::removeStale(folderOf(file.path));

    // What the file must still be at the rename: the save as it was read, or an
    // output as it was when locked.
    std::optional<FileStamp> expected;
    if (file.path == resolvePath(path_).path) {
        expected = save_.readStamp();
    } else if (target == output_) {
        expected = outputStamp_;
    }
    save_.setWriteOptions({.backup = backup_, .expected = expected});
    const int written = save_.WriteSaveFile(to);
    save_.setWriteOptions({.backup = backup_});
    const WriteOutcome& outcome = save_.lastWrite();
    if (written != 1) {
        reportError(err, to, cli_messages::writeFailure(outcome, to));
        return 0;
    }
    if (!outcome.folderSynced) reportError(err, to, cli_texts::kFolderNotSynced);
    if (outcome.otherNames > 0) reportError(err, to, cli_messages::otherNames(outcome.otherNames));
    if (outcome.backupSkipped != WriteOutcome::BackupSkipped::None)
        reportError(err, to, cli_messages::backupSkipped(outcome.backupSkipped, to));
    return 1;
}
