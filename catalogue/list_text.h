// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct UConverter;

// Decodes the text fields of one file set (GBK or Big5 bytes) into UTF-8.
class ListTextDecoder {
  public:
    // codePage is an ICU converter name, "windows-936" or "windows-950"; null
    // decodes nothing, every text empty, for a load whose texts are not shown.
    explicit ListTextDecoder(const char* codePage);
    ~ListTextDecoder();
    ListTextDecoder(const ListTextDecoder&) = delete;
    ListTextDecoder& operator=(const ListTextDecoder&) = delete;

    // The text of a record field of fieldSize bytes (NUL included) from a raw list
    // field: the line feed that a line's last field carries is dropped, and a text
    // too long for the field is cut to fieldSize - 1 bytes on a character boundary
    // of the code page before it is decoded. Bytes that do not decode become U+FFFD.
    std::string fieldText(std::string_view raw, std::size_t fieldSize) const;

    std::string decode(std::string_view bytes) const;

  private:
    UConverter* converter_ = nullptr;
    bool skipped_ = false;
};

// Length of the longest prefix of a double-byte code-page text (GBK, Big5) that
// fits maxBytes without splitting a lead byte from its trail byte.
std::size_t doubleByteCut(std::string_view bytes, std::size_t maxBytes);
