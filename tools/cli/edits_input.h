// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <istream>
#include <string>

#include "edit/save_dump.h"

// The document of edits apply reads: a file, or standard input for "-".
namespace edits_input {

// A dump of the largest save is far smaller; this keeps a stray huge input from
// being read whole.
inline constexpr std::size_t kMaxBytes = std::size_t{256} << 20;

// The name of the input in messages.
std::string shownName(const std::string& name);

// cli_exit::kOk with the parsed document; otherwise a cli_exit code and why.
int read(const std::string& name, std::istream& in, DumpJson& document, std::string& reason);

}  // namespace edits_input
