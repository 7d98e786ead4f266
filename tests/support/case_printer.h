// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string_view>

// gtest prints a parameter it has no printer for as its raw bytes, in every test
// listing and failure. Cases that carry a name print the name instead; a test file
// takes this into its own namespace with `using case_printer::PrintTo;` so that
// gtest's look-up finds it.
namespace case_printer {

template <typename Case>
requires requires(const Case& c) { std::string_view(c.name); }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

}  // namespace case_printer
