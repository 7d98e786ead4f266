// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/open_file.h"

#include <unistd.h>

#include <cerrno>

// Each refusal maps to the status of the same name. Only CannotOpen carries an errno, and every
// refusal returns before size is set, so size stays 0.
SaveInput::SaveInput(const std::string& path, std::uint64_t maxSize, const RawReader& reader)
    : file_(RegularFile::open(path)), reader_(reader) {
    switch (file_.refusal) {
        case RegularFile::Refusal::None:
            break;
        case RegularFile::Refusal::Folder:
            outcome_.status = SaveRead::Status::Folder;
            return;
        case RegularFile::Refusal::NotRegular:
            outcome_.status = SaveRead::Status::NotRegular;
            return;
        case RegularFile::Refusal::SharedLink:
            outcome_.status = SaveRead::Status::SharedLink;
            return;
        case RegularFile::Refusal::CannotOpen:
            outcome_.status = SaveRead::Status::CannotOpen;
            outcome_.error = file_.error;
            return;
    }
    // The size comes from the fstat done at the open. With maxSize 1000, a file of 1000 bytes is
    // Ok and one of 1001 is TooLarge.
    outcome_.size = static_cast<std::uint64_t>(file_.info.st_size);
    if (outcome_.size == 0) {
        outcome_.status = SaveRead::Status::Empty;
    } else if (outcome_.size > maxSize) {
        outcome_.status = SaveRead::Status::TooLarge;
    } else {
        outcome_.status = SaveRead::Status::Ok;
    }
}

std::size_t SaveInput::read(unsigned char* data, std::size_t n) {
    std::size_t done = 0;
    // Once a read fails the status is no longer Ok, so this call stops and any later call reads
    // nothing.
    while (readable() && done < n) {
        void* at = data + done;
        const std::size_t left = n - done;
        const ssize_t got = reader_ ? reader_(file_.fd, at, left) : ::read(file_.fd, at, left);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            outcome_.status = SaveRead::Status::ReadFailed;
            outcome_.error = errno;
            break;
        }
        if (got == 0) break;  // the file got shorter while we read it
        done += static_cast<std::size_t>(got);
    }
    // got_ counts the bytes of every call, so finish can tell a file that was emptied after the
    // open.
    got_ += done;
    return done;
}

void SaveInput::finish() {
    if (!readable()) return;
    if (got_ == 0) {
        outcome_.status = SaveRead::Status::Empty;
        return;
    }
    struct stat now {};
    // A fresh fstat gives the stamp of the file as it is after the read. The opened info stands in
    // only when that fstat fails.
    outcome_.stamp = FileStamp::of(fstat(file_.fd, &now) == 0 ? now : file_.info);
}

SaveRead readSaveBytes(const std::string& path, std::uint64_t maxSize, const RawReader& reader) {
    SaveInput input(path, maxSize, reader);
    if (!input.readable()) return std::move(input.outcome());
    std::vector<unsigned char> bytes(static_cast<std::size_t>(input.size()));
    // The buffer has the opened size and is cut to what was read, so a file that shrank meanwhile
    // gives fewer bytes.
    bytes.resize(input.read(bytes.data(), bytes.size()));
    input.finish();
    SaveRead result = std::move(input.outcome());
    if (result.status == SaveRead::Status::Ok) result.bytes = std::move(bytes);
    return result;
}
