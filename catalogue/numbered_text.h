// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Fills each "%d" of a built-in text with the next number, in order; a "%d" left
// over stays as it is and a number left over is dropped. Done by hand because the
// pattern comes back from the script conversion and is never used as a printf
// format.
std::string numberedText(std::string_view pattern, std::initializer_list<int> numbers);
