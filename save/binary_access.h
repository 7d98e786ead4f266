#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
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

inline bool readInt32(std::span<const unsigned char> bytes, std::size_t offset,
                      std::int32_t& value) {
    if (!fits(bytes.size(), offset, 4)) return false;
    const unsigned char* p = bytes.data() + offset;
    const std::uint32_t u =
        static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    value = static_cast<std::int32_t>(u);
    return true;
}

inline bool writeInt32(std::span<unsigned char> bytes, std::size_t offset, std::int32_t value) {
    if (!fits(bytes.size(), offset, 4)) return false;
    const auto u = static_cast<std::uint32_t>(value);
    unsigned char* p = bytes.data() + offset;
    p[0] = static_cast<unsigned char>(u & 0xFFu);
    p[1] = static_cast<unsigned char>((u >> 8) & 0xFFu);
    p[2] = static_cast<unsigned char>((u >> 16) & 0xFFu);
    p[3] = static_cast<unsigned char>((u >> 24) & 0xFFu);
    return true;
}

// Records are plain structures of int32 fields and nothing else; they travel
// word by word through the accessor pair above.
template <class Record>
concept Int32Record = std::is_trivially_copyable_v<Record> && std::is_standard_layout_v<Record> &&
                          sizeof(Record) %
                          4 ==
                      0;

template <Int32Record Record>
Record decodeRecord(std::span<const unsigned char> bytes, std::size_t offset) {
    if (!fits(bytes.size(), offset, sizeof(Record)))
        throw std::out_of_range("record outside block");
    std::array<std::int32_t, sizeof(Record) / 4> words{};
    for (std::size_t i = 0; i < words.size(); ++i) readInt32(bytes, offset + 4 * i, words[i]);
    return std::bit_cast<Record>(words);
}

template <Int32Record Record>
void encodeRecord(std::span<unsigned char> bytes, std::size_t offset, const Record& record) {
    if (!fits(bytes.size(), offset, sizeof(Record)))
        throw std::out_of_range("record outside block");
    const auto words = std::bit_cast<std::array<std::int32_t, sizeof(Record) / 4>>(record);
    for (std::size_t i = 0; i < words.size(); ++i) writeInt32(bytes, offset + 4 * i, words[i]);
}

}  // namespace binary
