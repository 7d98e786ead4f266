// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "files/file_stamp.h"

// Replaces a file without ever leaving it half written: the bytes go to a
// temporary file in the target's folder, are synced, and only then renamed over
// the target. On any failure before the rename the target is untouched and the
// temporary is gone; once the rename has happened the save is done.

// The low-level write; same contract as write(2). Tests pass one that fails
// half way to make a short write or a full disk happen for real. An empty one
// stands for the system's own writes, the blocks of a file gathered with writev(2).
using RawWriter = std::function<ssize_t(int fd, const void* data, std::size_t size)>;

// write(2) itself, one block at a time.
RawWriter posixWriter();

// A file's bytes as the blocks they are kept in, written one after the other, so a
// save goes to disk without first being joined into one copy.
using ByteBlocks = std::span<const std::span<const unsigned char>>;

// A file's bytes handed over piece by piece, for a file too large to hold: each
// call puts the next piece in piece (empty at the end) and answers true, or
// answers false with errno set when the bytes cannot be had; the write then fails
// as any other, and the target is as it was.
using ByteSource = std::function<bool(std::span<const unsigned char>& piece)>;

struct WriteOptions {
    // Before the first overwrite, keep the file as it was beside it as NAME.bak,
    // unless such a file exists already.
    bool backup = false;
    // The largest file the backup copies; a larger one is not read (EFBIG).
    std::uint64_t backupMaxBytes = 0;
    // The smallest file that counts as a backup already there: a NAME.bak that is
    // no regular file of at least this size holds no copy of anything.
    std::uint64_t backupMinBytes = 1;
    // When set, the target must still be this file just before the rename: one
    // that another program replaced or rewrote since it was read is left alone.
    std::optional<FileStamp> expected{};
};

struct WriteOutcome {
    enum class Failure {
        None,
        NotRegular,    // the target is a folder, a FIFO, a device
        DanglingLink,  // a link that leads nowhere
        SharedLink,    // a link in a sticky shared folder owned by someone else
        Backup,        // the backup could not be made; nothing was written
        Changed,       // the target is no longer the file expected; nothing was written
        System,        // a call failed; error says why
        // Renamed into place, but the file read back is not what was written (error
        // 0), or could not be read back (error says why). A backup made stays.
        Verify,
    };
    // Why no backup was kept although one was asked for, while the write went on.
    enum class BackupSkipped {
        None,
        Folder,        // NAME.bak is a folder
        NotRegular,    // a FIFO, socket or device
        DanglingLink,  // a link that leads nowhere
        NotASave,      // a regular file too small to hold a save (an empty one)
    };
    bool written = false;
    Failure failure = Failure::None;
    int error = 0;             // errno of the failing call
    bool existed = false;      // a file was there before (and is as it was on failure)
    bool folderSynced = true;  // false: replaced, but the folder could not be synced
    bool backupMade = false;   // NAME.bak was made by this write
    BackupSkipped backupSkipped = BackupSkipped::None;
    // The replaced file had other names (hard links): they still hold the old
    // bytes, as an atomic replace means.
    std::uint64_t otherNames = 0;
    FileStamp stamp;  // of the file now in place, when written
};

// The whole of the blocks in place at path. A path that is a symbolic link
// replaces the file the link points at, unless the kernel's rule for links in
// sticky shared folders would refuse to follow it.
WriteOutcome safeWrite(const std::string& path, ByteBlocks blocks, const RawWriter& writer = {},
                       const WriteOptions& options = {});
WriteOutcome safeWrite(const std::string& path, std::span<const unsigned char> bytes,
                       const RawWriter& writer = {}, const WriteOptions& options = {});
// The same with the bytes from source, written as they come.
WriteOutcome safeWrite(const std::string& path, const ByteSource& source,
                       const RawWriter& writer = {}, const WriteOptions& options = {});

// true when written.
bool safeWriteFile(const std::string& path, std::span<const unsigned char> bytes,
                   const RawWriter& writer = {});
