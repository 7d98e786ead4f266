// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "files/file_stamp.h"
#include "files/regular_file.h"

// The read of a whole save, shared by the window and the tool: one open path,
// non-blocking and for regular files only, so a FIFO or a device is refused at
// once instead of holding the program up.

// The low-level read; same contract as read(2). Tests pass one that fails or
// stops early.
using RawReader = std::function<ssize_t(int fd, void* data, std::size_t size)>;

struct SaveRead {
    enum class Status {
        Ok,
        CannotOpen,
        Folder,
        NotRegular,
        SharedLink,  // a link planted in a shared sticky folder (resolvePath)
        Empty,
        TooLarge,
        ReadFailed
    };
    Status status = Status::CannotOpen;
    int error = 0;                     // errno of CannotOpen and ReadFailed
    std::uint64_t size = 0;            // the file's size as it was opened
    std::vector<unsigned char> bytes;  // the whole file when Ok
    FileStamp stamp;                   // the file that was read, when Ok
};

// Up to maxSize bytes; a larger file is TooLarge. An empty reader reads with read(2).
SaveRead readSaveBytes(const std::string& path, std::uint64_t maxSize,
                       const RawReader& reader = {});

// The same read in pieces, so that each block of a save goes straight where it is
// kept. outcome() says Ok from the open on when the file can be read at all; the
// bytes are never kept in it.
class SaveInput {
  public:
    SaveInput(const std::string& path, std::uint64_t maxSize, const RawReader& reader = {});

    SaveRead& outcome() { return outcome_; }
    const SaveRead& outcome() const { return outcome_; }
    bool readable() const { return outcome_.status == SaveRead::Status::Ok; }
    // The file's size as it was opened.
    std::uint64_t size() const { return outcome_.size; }
    // The file as it was opened (meaningful when it opened).
    FileStamp openedStamp() const { return FileStamp::of(file_.info); }
    // Up to n bytes into data: all n unless the file ends first (it got shorter)
    // or a read fails (outcome() then says ReadFailed). The number read.
    std::size_t read(unsigned char* data, std::size_t n);
    // Ends the read: Empty when no byte came, otherwise the stamp of the file read.
    void finish();

  private:
    RegularFile file_;
    RawReader reader_;  // empty: read(2)
    SaveRead outcome_;
    std::uint64_t got_ = 0;
};
