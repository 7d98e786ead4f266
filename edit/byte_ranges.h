// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

// Runs of bytes that differ between two versions of one block (the header, a
// table, the trailing block), for what no named field of diff accounts for.
namespace byte_ranges {

// Bytes [begin, end) of a block.
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

struct Range {
    std::string block;
    std::size_t offset = 0;  // in the block
    std::size_t length = 0;
    std::string oldHex;  // shorter than 2 x length where the old block ends inside
    std::string newHex;
};

// Collects the differing bytes of one block piece by piece, in rising offsets,
// and merges the ones that touch.
class Collector {
  public:
    explicit Collector(std::string block) : block_(std::move(block)) {}

    // The pieces a and b of both versions, starting at offset; a byte present in
    // one piece only differs. Bytes inside a covered span are left out.
    void compare(std::size_t offset, std::span<const unsigned char> a,
                 std::span<const unsigned char> b, std::span<const Span> covered = {});

    std::vector<Range> take() { return std::move(ranges_); }

  private:
    void add(std::size_t offset, const unsigned char* a, const unsigned char* b);

    std::string block_;
    std::vector<Range> ranges_;
};

}  // namespace byte_ranges
