#include "files/backup.h"

#include <cerrno>

#include "files/open_file.h"
#include "files/replace_file.h"

namespace backup {

std::string pathFor(const std::string& path) { return path + ".bak"; }

int keep(const std::string& path, const struct stat& old, std::uint64_t maxBytes,
         const RawWriter& writer, bool& made) {
    made = false;
    const std::string target = pathFor(path);
    struct stat existing {};
    if (lstat(target.c_str(), &existing) == 0) return 0;
    if (errno != ENOENT) return errno;

    const SaveRead original = readSaveBytes(path, maxBytes);
    switch (original.status) {
        case SaveRead::Status::Ok:
            break;
        case SaveRead::Status::Empty:
            return 0;  // nothing to keep
        case SaveRead::Status::TooLarge:
            return EFBIG;
        case SaveRead::Status::CannotOpen:
        case SaveRead::Status::ReadFailed:
            return original.error != 0 ? original.error : EIO;
        default:
            return EINVAL;
    }
    WriteOutcome outcome;
    const std::span<const unsigned char> whole[] = {original.bytes};
    replaceFile(target, whole, writer, path, &old, /*noReplace=*/true, outcome);
    if (outcome.written) {
        made = true;
        return 0;
    }
    // Made by someone else meanwhile: there is a backup, and it is not ours to replace.
    return outcome.error == EEXIST ? 0 : outcome.error;
}

}  // namespace backup
