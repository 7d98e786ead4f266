// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/list_text.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>

#include <vector>

namespace {

// Every undecodable sequence in the converter path and in asciiOnly becomes this code point, so
// both paths mark bad bytes the same way.
constexpr UChar kReplacement = 0xFFFD;

// Every byte sequence the code page cannot map becomes one U+FFFD, whatever the
// converter's own substitute would be.
void replaceUndecodable(const void* /*context*/, UConverterToUnicodeArgs* args,
                        const char* /*codeUnits*/, int32_t /*length*/,
                        UConverterCallbackReason reason, UErrorCode* error) {
    if (reason > UCNV_IRREGULAR) return;  // reset, close, clone: nothing to write
    *error = U_ZERO_ERROR;
    // With the error cleared first, the conversion goes on past the bad bytes; exactly one UTF-16
    // unit is written in their place.
    ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, error);
}

// GBK and Big5 lead bytes lie in 0x81..0xFE; doubleByteCut treats such a byte as the start of a
// two-byte character.
bool isLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// Without a working converter only ASCII is certain; every other byte is marked.
std::string asciiOnly(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) < 0x80) {
            text.push_back(byte);
        } else {
            // The UTF-8 bytes of U+FFFD, so each byte of 0x80 or above shows as one replacement
            // character.
            text += "\xEF\xBF\xBD";
        }
    }
    return text;
}

}  // namespace

std::size_t doubleByteCut(std::string_view bytes, std::size_t maxBytes) {
    if (bytes.size() <= maxBytes) return bytes.size();
    std::size_t pos = 0;
    // With maxBytes 3, the bytes 'A', 'B' and then a lead and trail byte give 'A' and 'B' (pos 2);
    // the lead byte would end at 4, past 3, so the cut is 2. A lead byte in the last position
    // counts as one byte.
    while (pos < maxBytes) {
        const std::size_t width =
            isLeadByte(static_cast<unsigned char>(bytes[pos])) && pos + 1 < bytes.size() ? 2 : 1;
        if (pos + width > maxBytes) break;
        pos += width;
    }
    return pos;
}

ListTextDecoder::ListTextDecoder(const char* codePage) : skipped_(codePage == nullptr) {
    if (skipped_) return;
    UErrorCode error = U_ZERO_ERROR;
    converter_ = ucnv_open(codePage, &error);
    // A code page ICU cannot open leaves converter_ null, and decode then falls back to asciiOnly.
    if (U_FAILURE(error)) {
        converter_ = nullptr;
        return;
    }
    ucnv_setToUCallBack(converter_, replaceUndecodable, nullptr, nullptr, nullptr, &error);
}

ListTextDecoder::~ListTextDecoder() {
    if (converter_ != nullptr) ucnv_close(converter_);
}

std::string ListTextDecoder::decode(std::string_view bytes) const {
    if (bytes.empty() || skipped_) return {};
    if (converter_ == nullptr) return asciiOnly(bytes);

    // The extra unit leaves room for the terminator ucnv_toUChars writes when space allows.
    std::vector<UChar> wide(bytes.size() * 2 + 1);
    UErrorCode error = U_ZERO_ERROR;
    // One converter serves every call, so state left by an earlier text is dropped first.
    ucnv_resetToUnicode(converter_);
    const int32_t wideLength =
        ucnv_toUChars(converter_, wide.data(), static_cast<int32_t>(wide.size()), bytes.data(),
                      static_cast<int32_t>(bytes.size()), &error);
    if (U_FAILURE(error)) return asciiOnly(bytes);

    // A UTF-16 unit never needs more than three UTF-8 bytes, so this bounds the output.
    std::string utf8(static_cast<std::size_t>(wideLength) * 3, '\0');
    int32_t utf8Length = 0;
    error = U_ZERO_ERROR;
    u_strToUTF8WithSub(utf8.data(), static_cast<int32_t>(utf8.size()), &utf8Length, wide.data(),
                       wideLength, kReplacement, nullptr, &error);
    if (U_FAILURE(error)) return asciiOnly(bytes);
    utf8.resize(static_cast<std::size_t>(utf8Length));
    return utf8;
}

std::string ListTextDecoder::fieldText(std::string_view raw, std::size_t fieldSize) const {
    if (!raw.empty() && raw.back() == '\n') raw.remove_suffix(1);
    // fieldSize counts the NUL: a 32-byte field keeps at most 31 bytes of text, and a size of 0
    // keeps none, giving an empty text.
    const std::size_t room = fieldSize > 0 ? fieldSize - 1 : 0;
    return decode(raw.substr(0, doubleByteCut(raw, room)));
}
