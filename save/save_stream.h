// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "files/open_file.h"
#include "files/safe_write.h"
#include "save/byte_buffer.h"
#include "save/save_image.h"
#include "save/save_layout.h"

// A save read once from front to back without holding its tables: the header is
// kept, everything after it passes through one small buffer reused for every
// piece. It makes the open's own checks with the open's own answers (the variant,
// the header and the tables measured against the file's size, a file that ends
// early taken as the bytes it gave), so a command that only reads a save, or only
// changes its header, refuses what the open refuses and accepts what it accepts.
class SaveStream {
  public:
    // Pieces are at most this large, and hold whole records.
    static constexpr std::size_t kPieceBytes = std::size_t{1} << 18;
    // The piece of a save written through: each piece goes to the new file in one
    // write, and at kPieceBytes a set of a 100 MB save took 5% longer.
    static constexpr std::size_t kWriteThroughPieceBytes = std::size_t{1} << 20;
    static constexpr int kHeaderBlock = -1;
    static constexpr int kTrailingBlock = layout::kTableCount;

    struct Piece {
        int block = kHeaderBlock;  // kHeaderBlock, a table 0..4, or kTrailingBlock
        std::size_t offset = 0;    // of its first byte within its block
        std::span<const unsigned char> bytes;

        // The row of its first record within its table (a piece holds whole records).
        int firstRow() const {
            return static_cast<int>(offset / layout::kRecordSize[static_cast<std::size_t>(block)]);
        }
    };

    // Nothing is opened before open(): a caller may take the file's lock first. The
    // variant is decided by saveType as an open decides it (layout::kAutomatic probes).
    // Pieces are at most pieceBytes (at least one record of every table).
    SaveStream(int saveType, const std::string& path, const RawReader& reader = {},
               std::size_t pieceBytes = kPieceBytes);

    // Opens the file, reads and checks the header: 1 when the header and the tables fit the file;
    // 0 not a save (or not read: lastRead() says why); -1 damaged (lastDamage()).
    int open();
    // The next piece after the header, in file order: true while there is one.
    // false at the end, with result() 1 when every byte the open would keep came,
    // or 0 / -1 as the open would answer a read that failed or ended too soon.
    bool next(Piece& piece);
    int result() const { return result_; }
    // The header, then every piece, for a write that takes its bytes as they come.
    // The source fails (EIO) when the stream ends without all its bytes.
    ByteSource bytes();

    const std::string& path() const { return path_; }
    const SaveRead& lastRead() const { return input_ ? input_->outcome() : notRead_; }
    const SaveImage::DamageReport& lastDamage() const { return damage_; }
    // The file as it was read, once next() has answered false with result() 1.
    const FileStamp& readStamp() const { return lastRead().stamp; }
    // The file as open() found it: what a write over it expects to replace, so a
    // change made while the stream was read counts as a change too.
    std::optional<FileStamp> openStamp() const {
        return input_ && input_->readable() ? std::optional(input_->openedStamp()) : std::nullopt;
    }

    // The header as read; a command may change its words before passing it on.
    std::span<unsigned char> header() { return header_; }
    std::span<const unsigned char> header() const { return header_; }
    int variant() const { return measure_.variant; }
    layout::Shifts shifts() const { return shiftsFor(measure_.variant); }
    int count(int t) const {
        return static_cast<int>(measure_.counts[static_cast<std::size_t>(t)]);
    }
    // Bytes of the trailing block: as measured, or as many as came when the file
    // ended early.
    std::size_t trailingLength() const { return trailingLength_; }

  private:
    // Up to n more bytes onto the header; true when all came.
    bool readHeader(std::size_t n);
    // The answer for a file that gave only got bytes: the open parses them as if
    // they were the whole file.
    int cut(std::size_t got);

    int saveType_ = layout::kAutomatic;
    std::string path_;
    RawReader reader_;
    std::optional<SaveInput> input_;
    SaveRead notRead_;
    SaveImage::Measure measure_;
    SaveImage::DamageReport damage_;
    ByteBuffer header_;
    ByteBuffer buffer_;
    std::size_t pieceBytes_;
    int result_ = 0;
    int block_ = 0;           // the block the next piece comes from
    std::size_t offset_ = 0;  // within it
    std::size_t got_ = 0;     // bytes of the file read so far
    std::size_t trailingLength_ = 0;
    bool ended_ = false;
};
