// SPDX-License-Identifier: GPL-3.0-or-later
#include "save/save_stream.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

using layout::kRecordSize;

namespace {

// A piece holds at least one record of any table.
constexpr std::size_t kLargestRecord =
    *std::max_element(layout::kRecordSize.begin(), layout::kRecordSize.end());

// The smaller fixed header of the two variants, the probe among its bytes.
constexpr std::size_t kSmallestFixedHeader =
    std::min(layout::headerFixedSize(shiftsFor(layout::kHalvet)),
             layout::headerFixedSize(shiftsFor(layout::kOstrel)));

std::string absolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.string();
}

}  // namespace

SaveStream::SaveStream(int saveType, const std::string& path, const RawReader& reader,
                       std::size_t pieceBytes)
    : saveType_(saveType),
      path_(path),
      reader_(reader),
      pieceBytes_(std::max(pieceBytes, kLargestRecord)) {}

bool SaveStream::readHeader(std::size_t n) {
    const std::size_t had = header_.size();
    header_.resize(had + n);
    const std::size_t came = input_->read(header_.data() + had, n);
    header_.resize(had + came);
    got_ += came;
    return came == n;
}

int SaveStream::cut(std::size_t got) {
    ended_ = true;
    if (!input_->readable() || got == 0) return 0;
    if (got < layout::kMinSaveSize) return 0;
    const int variant = SaveImage::decideVariant(saveType_, header_);
    if (variant < 0) return 0;
    SaveImage::Measure m;
    const int measured = SaveImage::measure(header_, got, variant, m, damage_);
    if (measured != 1) return measured;
    // Everything up to the tables' end came: the trailing block is what is left.
    measure_ = m;
    trailingLength_ = got - m.tablesEnd;
    return 1;
}

int SaveStream::open() {
    result_ = 0;
    damage_ = {};
    input_.emplace(absolutePath(path_), layout::kMaxSaveSize, reader_);
    if (!input_->readable()) {
        input_->finish();
        return 0;
    }
    const auto length = static_cast<std::size_t>(input_->size());
    // The header in three steps, each as far as the one before says it reaches,
    // and the tables measured against the file's size before any is read.
    if (length < layout::kMinSaveSize) {
        readHeader(length);
        input_->finish();
        return 0;
    }
    const auto stop = [this](int answer) {
        input_->finish();
        return answer;
    };
    if (!readHeader(kSmallestFixedHeader)) return stop(cut(got_));
    const int variant = SaveImage::decideVariant(saveType_, header_);
    if (variant < 0) return stop(0);
    const std::size_t fixed = std::min(length, layout::headerFixedSize(shiftsFor(variant)));
    if (!readHeader(fixed - header_.size())) return stop(cut(got_));
    const int measured = SaveImage::measure(header_, length, variant, measure_, damage_);
    if (measured != 1) return stop(measured);
    if (!readHeader(measure_.headerSize - header_.size())) {
        // A header cut short cannot be whole in the bytes that came.
        result_ = cut(got_);
        input_->finish();
        return result_ == 1 ? 0 : result_;
    }
    trailingLength_ = length - measure_.tablesEnd;
    buffer_.resize(pieceBytes_);
    block_ = 0;
    offset_ = 0;
    result_ = 1;
    return 1;
}

bool SaveStream::next(Piece& piece) {
    if (result_ != 1 || ended_) return false;
    // The next block with bytes left, and this piece's share of it.
    std::size_t blockBytes = 0;
    for (;; ++block_, offset_ = 0) {
        if (block_ > kTrailingBlock) {
            ended_ = true;
            input_->finish();
            // The last piece has been passed on: a write's read-back after the
            // stream needs none of this memory.
            ByteBuffer().swap(buffer_);
            return false;
        }
        blockBytes = block_ == kTrailingBlock
                         ? trailingLength_
                         : measure_.counts[static_cast<std::size_t>(block_)] * kRecordSize[block_];
        if (offset_ < blockBytes) break;
    }
    const std::size_t record = block_ == kTrailingBlock ? 1 : kRecordSize[block_];
    const std::size_t wanted = std::min(blockBytes - offset_, pieceBytes_ / record * record);
    const std::size_t came = input_->read(buffer_.data(), wanted);
    got_ += came;
    if (came < wanted) {
        // A read that failed, or a file that got shorter: the open parses what came.
        const std::size_t got = got_;
        result_ = cut(got);
        if (result_ == 1) {
            // Only the trailing block was cut short: what came of it is the block.
            piece = {block_, offset_, std::span<const unsigned char>(buffer_).first(came)};
            input_->finish();
            return came > 0;
        }
        input_->finish();
        return false;
    }
    piece = {block_, offset_, std::span<const unsigned char>(buffer_).first(came)};
    offset_ += came;
    return true;
}

ByteSource SaveStream::bytes() {
    return [this, headerGiven = false](std::span<const unsigned char>& piece) mutable {
        if (!headerGiven) {
            headerGiven = true;
            piece = header_;
            return true;
        }
        Piece next;
        if (this->next(next)) {
            piece = next.bytes;
            return true;
        }
        piece = {};
        if (result_ == 1) return true;
        errno = EIO;
        return false;
    };
}
