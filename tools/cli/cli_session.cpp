#include "tools/cli/cli_session.h"

#include <cerrno>

#include "save/write_access.h"
#include "tools/cli/cli_messages.h"
#include "tools/cli/cli_texts.h"

void reportError(std::ostream& err, std::string_view file, std::string_view reason) {
    err << cli_texts::kProgram << ": " << cli_messages::printable(file) << ": " << reason << '\n';
}

CliSession::CliSession(const CliOptions& options) : catalogue_(state_), save_(state_) {
    state_.saveTypeSetting = options.saveType;
    state_.textScript = options.script;
    state_.catalogueRef = &catalogue_;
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
        reportError(err, path, result < 0 ? cli_texts::kDamaged : cli_texts::kNotASave);
    }
    return 0;
}

int CliSession::openForEditing(const std::string& path, std::ostream& err) {
    // A path that is no lockable file is left to open, which says why.
    const int error = lock_.acquire(path);
    if (error != 0 && error != ENOENT && error != EINVAL) {
        reportError(err, path, cli_messages::withReason(cli_texts::kCannotLock, error));
        return 0;
    }
    return open(path, err);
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
