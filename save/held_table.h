// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "files/file_stamp.h"
#include "files/open_file.h"
#include "files/safe_write.h"
#include "files/verify_write.h"
#include "save/byte_buffer.h"
#include "save/save_stream.h"

// The file behind a save held as its header and one table, for a command that
// changes only that table: the rest of a large save never has to be in memory.
// The first pass reads the file front to back through a SaveStream, with the
// open's checks and answers, keeps that table's records and takes every byte into
// a fingerprint. At write time a second pass over the same file hands the other
// tables and the trailing block on piece by piece, the held header and table in
// their places; it stops, as for a file changed on disk, unless the file opens
// with the stamp of the first pass, with the same header, and every byte that
// passes matches the fingerprint.
class HeldTable {
  public:
    // The save-type setting decides the variant of both passes, as an open's does.
    HeldTable(int saveType, int table, RawReader reader = {})
        : saveType_(saveType), table_(table), reader_(std::move(reader)) {}

    int saveType() const { return saveType_; }
    int table() const { return table_; }

    // The first pass over stream (a stream of saveType()), opened here: 1 read, with the table's
    // records in records (with room for growth), the header, variant, counts and
    // trailing length in stream; otherwise 0 or -1 as the open answers, the stream
    // saying why.
    int read(SaveStream& stream, ByteBuffer& records);

    // The second pass: a source of header, then the file's blocks in order with
    // records in place of the held table's. again is a stream of the file the first
    // pass read (path(), saveType(), reader()), opened by the source's first
    // call; it and the spans must outlive the source. A source that stops sets
    // errno; changed() then says whether it stopped because the file is not the
    // one read.
    ByteSource bytes(SaveStream& again, std::span<const unsigned char> header,
                     std::span<const unsigned char> records);
    bool changed() const { return changed_; }

    // The file as the first pass found it when it opened it.
    const std::optional<FileStamp>& stamp() const { return stamp_; }
    const std::string& path() const { return path_; }
    const RawReader& reader() const { return reader_; }

  private:
    // The next piece of the second pass; false when it stopped (errno set).
    bool nextPiece(std::span<const unsigned char>& piece);
    bool stop(bool changed, int error);

    int saveType_;
    int table_;
    RawReader reader_;
    std::string path_;
    std::optional<FileStamp> stamp_;
    ByteDigest header_;  // of the header as read
    ByteDigest rest_;    // of every byte after it

    // The second pass under way.
    SaveStream* again_ = nullptr;
    std::span<const unsigned char> newHeader_;
    std::span<const unsigned char> records_;
    std::optional<ByteDigest> passed_;
    std::span<const unsigned char> waiting_;  // a piece held back behind the records
    bool opened_ = false;
    bool recordsGiven_ = false;
    bool done_ = false;
    bool changed_ = false;
};
