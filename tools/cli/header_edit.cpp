/*
 * Runs a header rule on a copy of the save's header, then writes back each whole 4-byte word whose
 * bytes differ, one setHeaderInt call per word.
 */
#include "tools/cli/header_edit.h"

#include <cstring>
#include <vector>

#include "save/binary_access.h"
#include "save/save_file.h"

bool editHeaderCopy(SaveFile& save, const std::function<void(std::span<unsigned char>)>& rule) {
    const auto header = save.headerBytes();
    std::vector<unsigned char> block(header.begin(), header.end());
    rule(block);
    for (std::size_t offset = 0; binary::fits(block.size(), offset, 4); offset += 4) {
        if (std::memcmp(block.data() + offset, header.data() + offset, 4) == 0) continue;
        std::int32_t value = 0;
        binary::readInt32(block, offset, value);
        // Writing stops at the first refused word; words already written stay changed.
        if (save.setHeaderInt(offset, value) != 1) return false;
    }
    return true;
}
