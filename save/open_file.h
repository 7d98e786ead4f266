#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "save/file_stamp.h"

// The read of a whole save, shared by the window and the tool: one open path,
// non-blocking and for regular files only, so a FIFO or a device is refused at
// once instead of holding the program up.

// The low-level read; same contract as read(2). Tests pass one that fails or
// stops early.
using RawReader = std::function<ssize_t(int fd, void* data, std::size_t size)>;

struct SaveRead {
    enum class Status { Ok, CannotOpen, Folder, NotRegular, Empty, TooLarge, ReadFailed };
    Status status = Status::CannotOpen;
    int error = 0;                     // errno of CannotOpen and ReadFailed
    std::uint64_t size = 0;            // the file's size as it was opened
    std::vector<unsigned char> bytes;  // the whole file when Ok
    FileStamp stamp;                   // the file that was read, when Ok
};

// Up to maxSize bytes; a larger file is TooLarge. An empty reader reads with read(2).
SaveRead readSaveBytes(const std::string& path, std::uint64_t maxSize,
                       const RawReader& reader = {});
