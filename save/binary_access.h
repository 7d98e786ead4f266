// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <type_traits>

// The one place where save bytes become numbers and back: little-endian int32,
// bounds checked, never through a cast of a misaligned pointer.
namespace binary {

// True when len bytes at offset lie inside a block of size bytes; written so that
// no sum can overflow.
constexpr bool fits(std::size_t size, std::size_t offset, std::size_t len) {
    return len <= size && offset <= size - len;
}

// Read and write the word at p with no check: callers have checked that the four
// bytes lie inside their block.
inline std::int32_t loadWord(const unsigned char* p) {
    const std::uint32_t u =
        static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    return static_cast<std::int32_t>(u);
}

inline void storeWord(unsigned char* p, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    p[0] = static_cast<unsigned char>(u & 0xFFu);
    p[1] = static_cast<unsigned char>((u >> 8) & 0xFFu);
    p[2] = static_cast<unsigned char>((u >> 16) & 0xFFu);
    p[3] = static_cast<unsigned char>((u >> 24) & 0xFFu);
}

inline bool readInt32(std::span<const unsigned char> bytes, std::size_t offset,
                      std::int32_t& value) {
    if (!fits(bytes.size(), offset, 4)) return false;
    value = loadWord(bytes.data() + offset);
    return true;
}

// The word at a signed offset, as layouts give them; nothing where it does not fit.
inline std::optional<std::int32_t> wordAt(std::span<const unsigned char> bytes,
                                          std::int32_t offset) {
    std::int32_t value = 0;
    if (offset < 0 || !readInt32(bytes, static_cast<std::size_t>(offset), value))
        return std::nullopt;
    return value;
}

inline bool writeInt32(std::span<unsigned char> bytes, std::size_t offset, std::int32_t value) {
    if (!fits(bytes.size(), offset, 4)) return false;
    storeWord(bytes.data() + offset, value);
    return true;
}

// Records are plain structures of int32 fields and nothing else. One check that the
// whole record is inside the block, then it is copied whole (word by word on a
// machine that is not little-endian).
template <class Record>
concept Int32Record = std::is_trivially_copyable_v<Record> && std::is_standard_layout_v<Record> &&
                          sizeof(Record) %
                          4 ==
                      0;

template <Int32Record Record>
Record decodeRecord(std::span<const unsigned char> bytes, std::size_t offset) {
    if (!fits(bytes.size(), offset, sizeof(Record)))
        throw std::out_of_range("record outside block");
    const unsigned char* p = bytes.data() + offset;
    if constexpr (std::endian::native == std::endian::little) {
        // On a little-endian machine the bytes are the record's own layout: one
        // copy instead of a word at a time, which matters when a list paints a
        // record per cell.
        Record record;
        std::memcpy(&record, p, sizeof(Record));
        return record;
    } else {
        std::array<std::int32_t, sizeof(Record) / 4> words{};
        for (std::size_t i = 0; i < words.size(); ++i) words[i] = loadWord(p + 4 * i);
        return std::bit_cast<Record>(words);
    }
}

// Calls visit(row, record) for every whole record of recordSize bytes in block, in
// row order, with the record's first byte: one check for the walk instead of one
// for each field read. visit reads fields that lie inside the record.
template <class Visit>
void forEachRecord(std::span<const unsigned char> block, std::size_t recordSize, Visit&& visit) {
    const std::size_t rows = recordSize == 0 ? 0 : block.size() / recordSize;
    const unsigned char* record = block.data();
    for (std::size_t row = 0; row < rows; ++row, record += recordSize)
        visit(static_cast<int>(row), record);
}

template <Int32Record Record>
void encodeRecord(std::span<unsigned char> bytes, std::size_t offset, const Record& record) {
    if (!fits(bytes.size(), offset, sizeof(Record)))
        throw std::out_of_range("record outside block");
    unsigned char* p = bytes.data() + offset;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, &record, sizeof(Record));
    } else {
        const auto words = std::bit_cast<std::array<std::int32_t, sizeof(Record) / 4>>(record);
        for (std::size_t i = 0; i < words.size(); ++i) storeWord(p + 4 * i, words[i]);
    }
}

}  // namespace binary
