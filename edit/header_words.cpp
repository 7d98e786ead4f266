// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/header_words.h"

#include <algorithm>
#include <cstring>

#include "save/binary_access.h"

namespace header_words {

Stored storeChanged(std::span<const unsigned char> header, std::span<const unsigned char> wanted,
                    const std::function<bool(std::size_t offset, std::int32_t value)>& store) {
    // Only the common length is compared; bytes past the shorter span are never handed to store.
    const std::size_t size = std::min(header.size(), wanted.size());
    constexpr std::size_t kRun = 256;
    Stored stored;
    for (std::size_t run = 0; run < size; run += kRun) {
        const std::size_t end = std::min(size, run + kRun);
        // A 256-byte run that matches whole is skipped with one memcmp.
        if (std::memcmp(wanted.data() + run, header.data() + run, end - run) == 0) continue;
        // Words start at multiples of 4 (256 is one), and fits stops at a trailing piece shorter
        // than a word: a size of 10 checks the words at 0 and 4 only.
        for (std::size_t offset = run; offset < end && binary::fits(size, offset, 4); offset += 4) {
            if (std::memcmp(wanted.data() + offset, header.data() + offset, 4) == 0) continue;
            std::int32_t value = 0;
            binary::readInt32(wanted, offset, value);
            // store decides; a false return counts as refused and the scan goes on to the next
            // word.
            if (store(offset, value)) {
                ++stored.written;
            } else {
                ++stored.refused;
            }
        }
    }
    return stored;
}

}  // namespace header_words
