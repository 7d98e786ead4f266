/*
 * Reads a whole regular file into memory with its stamp, refusing folders, other non-regular
 * files, empty files and files over the size limit before any byte is read. The read loops until
 * the opened size is filled, retrying on EINTR, and keeps only what arrived when the file ends
 * early.
 */
#include "save/open_file.h"

#include <unistd.h>

#include <cerrno>

#include "catalogue/regular_file.h"

SaveRead readSaveBytes(const std::string& path, std::uint64_t maxSize, const RawReader& reader) {
    SaveRead result;
    RegularFile file = RegularFile::open(path);
    switch (file.refusal) {
        case RegularFile::Refusal::None:
            break;
        case RegularFile::Refusal::Folder:
            result.status = SaveRead::Status::Folder;
            return result;
        case RegularFile::Refusal::NotRegular:
            result.status = SaveRead::Status::NotRegular;
            return result;
        case RegularFile::Refusal::CannotOpen:
            result.status = SaveRead::Status::CannotOpen;
            result.error = file.error;
            return result;
    }
    result.size = static_cast<std::uint64_t>(file.info.st_size);
    if (result.size == 0) {
        result.status = SaveRead::Status::Empty;
        return result;
    }
    if (result.size > maxSize) {
        result.status = SaveRead::Status::TooLarge;
        return result;
    }
    std::vector<unsigned char> bytes(static_cast<std::size_t>(result.size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        void* at = bytes.data() + done;
        const std::size_t left = bytes.size() - done;
        const ssize_t n = reader ? reader(file.fd, at, left) : read(file.fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.status = SaveRead::Status::ReadFailed;
            result.error = errno;
            return result;
        }
        if (n == 0) break;  // the file got shorter while we read it
        done += static_cast<std::size_t>(n);
    }
    // A file emptied between the size check and the read counts as Empty, not Ok.
    if (done == 0) {
        result.status = SaveRead::Status::Empty;
        return result;
    }
    bytes.resize(done);
    struct stat now {};
    // The stamp comes from a fresh fstat after the read, so it describes the file as it was read;
    // if that fstat fails, the stat taken at open is used.
    result.stamp = FileStamp::of(fstat(file.fd, &now) == 0 ? now : file.info);
    result.bytes = std::move(bytes);
    result.status = SaveRead::Status::Ok;
    return result;
}
