// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "code_page.h"
#include "list_shapes.h"
#include "traditional_text.h"

// One file set a master is written into: "GB-" in code page 936, or "BIG5-" in code
// page 950 after the simplified text is turned traditional.
struct ListTarget {
    std::string_view prefix;
    const CodePage& codePage;
    const TraditionalText* traditional;  // null for the simplified set
};

// Encodes one UTF-8 master list for one file set, line for line with LF line ends.
// Refuses, with "<source>:<line>: <problem> ...: <line text>" in error, anything the
// catalogue would read differently from what the master says: a character without a
// code, a record whose column count is off (a blank inside a text), a slash inside a
// record, a name longer than its field, a line longer than the reader keeps, more
// rows than the list's table holds, or a key (id) given twice, which the catalogue
// would keep only once.
bool encodeList(const ListShape& shape, std::string_view source, std::string_view master,
                const ListTarget& target, std::string& out, std::string& error);
