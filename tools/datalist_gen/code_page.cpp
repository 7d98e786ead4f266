// SPDX-License-Identifier: GPL-3.0-or-later
#include "code_page.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <cstdio>

namespace {

bool toUtf16(std::string_view utf8, std::u16string& out) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // A first pass with no buffer asks ICU for the length; a buffer-overflow status is the
    // expected answer to that and not a failure.
    u_strFromUTF8(nullptr, 0, &length, utf8.data(), static_cast<int32_t>(utf8.size()), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return false;
    out.assign(static_cast<std::size_t>(length), u'\0');
    status = U_ZERO_ERROR;
    // The second pass writes exactly length units; a missing terminator is only a warning, which
    // U_SUCCESS accepts.
    u_strFromUTF8(out.data(), length, nullptr, utf8.data(), static_cast<int32_t>(utf8.size()),
                  &status);
    return U_SUCCESS(status);
}

bool fromUtf16(UConverter* converter, std::u16string_view text, std::string& out) {
    UErrorCode status = U_ZERO_ERROR;
    const auto length = static_cast<int32_t>(text.size());
    // Same two-pass scheme: measure the encoded bytes, then fill out to exactly that size.
    const int32_t needed = ucnv_fromUChars(converter, nullptr, 0, text.data(), length, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return false;
    out.assign(static_cast<std::size_t>(needed), '\0');
    status = U_ZERO_ERROR;
    ucnv_fromUChars(converter, out.data(), needed, text.data(), length, &status);
    // The buffer has no room for a NUL, so the not-terminated warning is the normal result.
    return U_SUCCESS(status) || status == U_STRING_NOT_TERMINATED_WARNING;
}

std::string describe(std::u16string_view character) {
    // One code point takes at most four UTF-8 bytes, so eight is room enough.
    std::string utf8(8, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &length, character.data(),
                static_cast<int32_t>(character.size()), &status);
    // If the character cannot become UTF-8, such as a lone surrogate, the quoted text is left
    // empty and only the code point is shown.
    utf8.resize(U_SUCCESS(status) ? static_cast<std::size_t>(length) : 0);
    UChar32 codePoint = 0;
    std::size_t at = 0;
    // Reads the first code point, so a surrogate pair prints as a single value above FFFF.
    U16_NEXT(character.data(), at, character.size(), codePoint);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
    return "\"" + utf8 + "\" (" + code + ")";
}

}  // namespace

// name_ keeps the pointer itself, so the string passed in must outlive the object. A failed open
// leaves converter_ null and ready() false.
CodePage::CodePage(const char* icuName) : name_(icuName) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open(icuName, &status);
    if (U_FAILURE(status)) return;
    // The stop callback makes an unmappable character an error instead of a substitute byte;
    // turning fallback off rejects best-fit look-alikes.
    ucnv_setFromUCallBack(converter, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFallback(converter, false);
    if (U_FAILURE(status)) {
        // On a failed setup the opened converter is closed so none is left behind.
        ucnv_close(converter);
        return;
    }
    converter_ = converter;
}

CodePage::~CodePage() {
    if (converter_ != nullptr) ucnv_close(converter_);
}

bool CodePage::encode(std::string_view utf8, std::string& out, std::string& problem) const {
    std::u16string text;
    if (!toUtf16(utf8, text)) {
        problem = "malformed UTF-8";
        return false;
    }
    // The whole text is tried first; the search below runs only when that fails.
    if (fromUtf16(converter_, text, out)) return true;
    // Find the first character that fails alone, so the message can name it.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        UChar32 ignored = 0;
        U16_NEXT(text.data(), at, text.size(), ignored);
        const std::u16string_view character(text.data() + start, at - start);
        std::string single;
        if (!fromUtf16(converter_, character, single)) {
            problem = describe(character) + " has no code in " + name_;
            return false;
        }
    }
    problem = std::string("the text cannot be written in ") + name_;
    return false;
}
