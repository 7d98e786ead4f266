// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/held_table.h"

#include <cerrno>

#include "save/save_layout.h"

int HeldTable::read(SaveStream& stream, ByteBuffer& records) {
    path_ = stream.path();
    stamp_.reset();
    header_ = ByteDigest();
    rest_ = ByteDigest();
    records.clear();
    const int opened = stream.open();
    if (opened != 1) return opened;
    stamp_ = stream.openStamp();
    header_.add(stream.header());
    // Room for the first growth by the 1024-record rule, as an open keeps it.
    const std::size_t size = layout::kRecordSize[static_cast<std::size_t>(table_)];
    records.reserve((static_cast<std::size_t>(stream.count(table_)) + layout::kGrowthStep) * size);
    SaveStream::Piece piece;
    while (stream.next(piece)) {
        rest_.add(piece.bytes);
        if (piece.block == table_)
            records.insert(records.end(), piece.bytes.begin(), piece.bytes.end());
    }
    if (stream.result() != 1) records.clear();
    return stream.result();
}

ByteSource HeldTable::bytes(SaveStream& again, std::span<const unsigned char> header,
                            std::span<const unsigned char> records) {
    again_ = &again;
    newHeader_ = header;
    records_ = records;
    passed_.emplace();
    waiting_ = {};
    opened_ = false;
    recordsGiven_ = false;
    done_ = false;
    changed_ = false;
    return [this](std::span<const unsigned char>& piece) { return nextPiece(piece); };
}

bool HeldTable::stop(bool changed, int error) {
    changed_ = changed;
    errno = error != 0 ? error : EIO;
    return false;
}

bool HeldTable::nextPiece(std::span<const unsigned char>& piece) {
    piece = {};
    if (done_) return true;
    const auto readFailed = [this] {
        return again_->lastRead().status == SaveRead::Status::ReadFailed;
    };
    if (!opened_) {
        opened_ = true;
        // Only the very file the first pass read is read again: the same stamp,
        // change time included, and the same header.
        const int opened = again_->open();
        if (opened != 1 && readFailed()) return stop(false, again_->lastRead().error);
        const std::optional<FileStamp> now = again_->openStamp();
        if (opened != 1 || !now || !stamp_ || !now->identical(*stamp_)) return stop(true, EIO);
        ByteDigest header;
        header.add(again_->header());
        if (!(header == header_)) return stop(true, EIO);
        piece = newHeader_;
        return true;
    }
    if (!waiting_.empty()) {
        piece = waiting_;
        waiting_ = {};
        return true;
    }
    SaveStream::Piece next;
    while (again_->next(next)) {
        passed_->add(next.bytes);
        if (next.block == table_) continue;  // the held records stand for it
        if (next.block > table_ && !recordsGiven_) {
            recordsGiven_ = true;
            if (!records_.empty()) {
                // The stream's buffer keeps this piece until it is asked for the next.
                waiting_ = next.bytes;
                piece = records_;
                return true;
            }
        }
        piece = next.bytes;
        return true;
    }
    if (again_->result() != 1)
        return readFailed() ? stop(false, again_->lastRead().error) : stop(true, EIO);
    // Every byte came again: they must be the bytes the first pass saw.
    if (!(*passed_ == rest_)) return stop(true, EIO);
    if (!recordsGiven_) {
        recordsGiven_ = true;
        if (!records_.empty()) {
            piece = records_;
            return true;
        }
    }
    done_ = true;
    return true;
}
