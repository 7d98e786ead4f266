// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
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

// A fingerprint of bytes as they pass, for a write whose bytes are not all held
// (a save streamed from its file): its length and four 64-bit lanes over the
// words in turn, so a file that differs in any byte, or in length, is told apart
// with certainty short of a deliberate collision. Each lane's step is a bijection
// of the lane for a given word, so one changed word is never undone by the words
// after it; the four lanes are independent chains and run side by side.
class ByteDigest {
  public:
    void add(std::span<const unsigned char> bytes);
    std::uint64_t size() const { return size_; }
    bool operator==(const ByteDigest& other) const;

  private:
    static constexpr std::size_t kLanes = 4;
    static constexpr std::size_t kStripe = kLanes * sizeof(std::uint64_t);
    void mix(const unsigned char* stripes, std::size_t count);
    std::uint64_t size_ = 0;
    std::array<std::uint64_t, kLanes> lanes_{0x9e3779b97f4a7c15ULL, 0xc2b2ae3d27d4eb4fULL,
                                             0x165667b19e3779f9ULL, 0x27d4eb2f165667c5ULL};
    std::array<unsigned char, kStripe> carry_{};
    std::size_t carried_ = 0;
};

// A source that hands on source's pieces and adds each one to digest.
ByteSource digesting(const ByteSource& source, ByteDigest& digest);

// Reads back the file at path and compares its fingerprint with expected. Differs
// carries no offset: only that some byte or the length differs.
WriteCheck verifyWritten(const std::string& path, const ByteDigest& expected);
