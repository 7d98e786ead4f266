// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace header_words {

struct Stored {
    int written = 0;  // words store took
    int refused = 0;  // words store refused (past the end, or a word the header keeps)
};

// Hands each 4-byte word of wanted that differs from header to store, in order,
// so that a rule run on a copy of the header (the basic page's, or the tool's)
// changes exactly the words it changed. Runs that match are skipped whole: the
// rules change a few words of a header of some 66 000 bytes.
Stored storeChanged(std::span<const unsigned char> header, std::span<const unsigned char> wanted,
                    const std::function<bool(std::size_t offset, std::int32_t value)>& store);

}  // namespace header_words
