// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "files/safe_write.h"

struct XXH3_state_s;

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

// A fingerprint of bytes as they pass, for a write whose bytes are not all held
// (a save streamed from its file): its length and a 128-bit XXH3 hash, so a file
// that differs in any byte, or in length, is told apart short of a deliberate
// collision. The hash runs at the speed of memory, the vector unit's widest where
// the processor has one, so the read-back costs little beside the write.
class ByteDigest {
  public:
    ByteDigest();
    ~ByteDigest();
    ByteDigest(ByteDigest&&) noexcept;
    ByteDigest& operator=(ByteDigest&&) noexcept;
    ByteDigest(const ByteDigest&) = delete;
    ByteDigest& operator=(const ByteDigest&) = delete;

    void add(std::span<const unsigned char> bytes);
    std::uint64_t size() const { return size_; }
    bool operator==(const ByteDigest& other) const;

  private:
    struct StateDeleter {
        void operator()(XXH3_state_s* state) const;
    };
    std::unique_ptr<XXH3_state_s, StateDeleter> state_;
    std::uint64_t size_ = 0;
};

// A source that hands on source's pieces and adds each one to digest.
ByteSource digesting(const ByteSource& source, ByteDigest& digest);

// Reads back the file at path and compares its fingerprint with expected. Differs
// carries no offset: only that some byte or the length differs.
WriteCheck verifyWritten(const std::string& path, const ByteDigest& expected);
