// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/text_match.h"

#include <algorithm>

namespace text_match {
namespace {

// Folds ASCII only: a locale's rule could fold the lead or trail bytes of UTF-8.
char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool containsIgnoringCase(std::string_view text, std::string_view needle) {
    const auto found = std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                                   [](char a, char b) { return foldAscii(a) == foldAscii(b); });
    return found != text.end() || needle.empty();
}

}  // namespace text_match
