// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// A built-in (simplified, UTF-8) text in a script: unchanged for script 0,
// converted to traditional characters for any other.
std::string scriptText(int script, std::string_view text);
