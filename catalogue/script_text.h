// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

struct AppState;

// A built-in (simplified, UTF-8) text in the state's current script: unchanged for
// script 0, converted to traditional characters otherwise.
std::string scriptText(const AppState& state, std::string_view text);
