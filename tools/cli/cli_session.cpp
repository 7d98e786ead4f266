#include "tools/cli/cli_session.h"

#include <cerrno>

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

CliSession::CliSession(const CliOptions& options) {
    state_.saveTypeSetting = options.saveType;
    state_.textScript = options.script;
    catalogue_.setDataRoot(options.dataDir);
    writeOptions_ = {.backup = options.backup};
    save_.setWriteOptions(writeOptions_);
}

int CliSession::open(const std::string& path, std::ostream& err) {
    path_ = path;
    const int result = save_.ReadSaveFile(path);
    for (const GameCatalogue::ListProblem& problem : catalogue_.listProblems())
        reportError(err, problem.file, cli_messages::listProblem(problem));
    if (result == 1) return 1;
    reportOpenFailure(result, save_.lastRead(), save_.lastDamage(), err);
    return 0;
}

void CliSession::reportOpenFailure(int result, const SaveRead& read,
                                   const SaveFile::DamageReport& damage, std::ostream& err) {
    const std::string unread = cli_messages::readFailure(read);
    if (!unread.empty()) {
        reportError(err, path_, unread);
    } else {
        reportError(err, path_, result < 0 ? damageReason(damage) : cli_texts::kNotASave);
    }
}

int CliSession::lockFor(const std::string& path, std::ostream& err) {
    // A path that is no lockable file is left to open, which says why.
    const int error = lock_.acquire(path);
    if (error != 0 && error != ENOENT && error != EINVAL) {
        reportError(err, path, cli_messages::withReason(cli_texts::kCannotLock, error));
        return 0;
    }
    return 1;
}

int CliSession::openForEditing(const std::string& path, std::ostream& err) {
    return lockFor(path, err) ? open(path, err) : 0;
}

int CliSession::openStream(SaveStream& stream, std::ostream& err) {
    path_ = stream.path();
    const int result = stream.open();
    if (result == 1) {
        // As after an open: the variant in force is the save's, and the lists are
        // read for it.
        state_.currentVariant = stream.variant();
        catalogue_.load(stream.variant(), state_.textScript);
    }
    for (const GameCatalogue::ListProblem& problem : catalogue_.listProblems())
        reportError(err, problem.file, cli_messages::listProblem(problem));
    if (result == 1) return 1;
    reportOpenFailure(result, stream.lastRead(), stream.lastDamage(), err);
    return 0;
}

int CliSession::openStreamForEditing(SaveStream& stream, std::ostream& err) {
    return lockFor(stream.path(), err) ? openStream(stream, err) : 0;
}

void CliSession::reportStreamFailure(const SaveStream& stream, std::ostream& err) {
    reportOpenFailure(stream.result(), stream.lastRead(), stream.lastDamage(), err);
}

int CliSession::writeStream(SaveStream& stream, const std::string& target, std::ostream& err) {
    const std::string& to = target.empty() ? path_ : target;
    if (writeAccess(to) == WriteAccess::ReadOnly) {
        reportError(
            err, to,
            cli_messages::withReason(cli_texts::kReadOnly, EACCES) + "; " + cli_texts::kAsItWas);
        return 0;
    }
    bool headerGiven = false;
    const ByteSource source = [&](std::span<const unsigned char>& piece) {
        if (!headerGiven) {
            headerGiven = true;
            piece = stream.header();
            return true;
        }
        SaveStream::Piece next;
        if (stream.next(next)) {
            piece = next.bytes;
            return true;
        }
        piece = {};
        if (stream.result() == 1) return true;
        errno = EIO;
        return false;
    };
    WriteOptions options = writeOptions_;
    options.backupMaxBytes = layout::kMaxSaveSize;
    const WriteOutcome outcome = safeWrite(to, source, {}, options);
    if (stream.result() != 1) {
        // The save itself fell short while it was copied: nothing was replaced.
        reportStreamFailure(stream, err);
        return 0;
    }
    if (outcome.written) {
        if (!outcome.folderSynced) reportError(err, to, cli_texts::kFolderNotSynced);
        return 1;
    }
    reportError(err, to, cli_messages::writeFailure(outcome, to));
    return 0;
}

int CliSession::write(const std::string& target, std::ostream& err) {
    const std::string& to = target.empty() ? path_ : target;
    if (writeAccess(to) == WriteAccess::ReadOnly) {
        reportError(
            err, to,
            cli_messages::withReason(cli_texts::kReadOnly, EACCES) + "; " + cli_texts::kAsItWas);
        return 0;
    }
    if (save_.WriteSaveFile(to) == 1) {
        if (!save_.lastWrite().folderSynced) reportError(err, to, cli_texts::kFolderNotSynced);
        return 1;
    }
    reportError(err, to, cli_messages::writeFailure(save_.lastWrite(), to));
    return 0;
}
