#include "tools/cli/cli_session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/cli/cli_exit.h"
#include "tools/cli/cli_texts.h"

void reportError(std::ostream& err, std::string_view file, std::string_view reason) {
    err << cli_texts::kProgram << ": " << file << ": " << reason << '\n';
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

CliSession::CliSession(const CliOptions& options) : catalogue_(state_), save_(state_) {
    state_.saveTypeSetting = options.saveType;
    state_.textScript = options.script;
    state_.catalogueRef = &catalogue_;
    catalogue_.setDataRoot(options.dataDir);
}

namespace {

// Why a file cannot be a save before it is parsed at all; empty when it can be
// read. The save layer answers 0 for all of these alike.
std::string unreadableReason(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::string(cli_texts::kCannotRead) + " (" + std::strerror(errno) + ")";
    struct stat info {};
    const bool statted = ::fstat(fd, &info) == 0;
    const int statErrno = errno;
    ::close(fd);
    if (!statted)
        return std::string(cli_texts::kCannotRead) + " (" + std::strerror(statErrno) + ")";
    if (S_ISDIR(info.st_mode)) return cli_texts::kIsFolder;
    if (S_ISREG(info.st_mode) && info.st_size == 0) return cli_texts::kEmptyFile;
    return {};
}

}  // namespace

int CliSession::open(const std::string& path, std::ostream& err) {
    path_ = path;
    if (const std::string reason = unreadableReason(path); !reason.empty()) {
        reportError(err, path, reason);
        return 0;
    }
    const int result = save_.ReadSaveFile(path);
    if (result == 1) return 1;
    reportError(err, path, result < 0 ? damageReason(save_.lastDamage()) : cli_texts::kNotASave);
    return 0;
}

int CliSession::write(const std::string& target, std::ostream& err) {
    const std::string& to = target.empty() ? path_ : target;
    if (save_.WriteSaveFile(to) == 1) return 1;
    reportError(err, to, cli_texts::kCannotWrite);
    return 0;
}
