// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "files/safe_write.h"

// Reads back a file just written and compares it with the blocks meant for it,
// byte for byte, so that a write the disk, the file system or another program
// spoiled is told instead of called done. The file has just been written, so
// its pages are in the cache and the read costs no disk access.
struct WriteCheck {
    enum class Result {
        Same,
        Differs,     // the file holds other bytes, or more or fewer
        CannotRead,  // error says why
    };
    Result result = Result::CannotRead;
    int error = 0;
    std::size_t firstDifference = 0;  // offset of the first byte that differs
};

WriteCheck verifyWritten(const std::string& path, ByteBlocks blocks);
