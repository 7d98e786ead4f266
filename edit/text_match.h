// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// How the picker's filter and the lists' find bar compare a typed text with a name.
namespace text_match {

// Whether text holds needle, ASCII letters in either case; other bytes, the UTF-8 of
// Chinese names among them, compare as they are. An empty needle is in every text.
bool containsIgnoringCase(std::string_view text, std::string_view needle);

}  // namespace text_match
