// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// One row of a data list: raw bytes of each field, column 0 upward.
using DataRow = std::vector<std::string>;

// What a read of one list ran into; all false for a list read whole.
struct ListReadReport {
    bool missing = false;     // absent, or not to be opened (no permission): not read at all
    bool notRegular = false;  // a folder, FIFO or device: not read at all
    bool tooLarge = false;    // larger than kMaxListBytes: not read at all
    bool cut = false;         // rows past the table's capacity were left out
};

// Turns a data list (blank-separated fields, '/' starts a comment) into rows.
class DataListReader {
  public:
    // Longest line piece; a longer physical line is read as several lines.
    static constexpr int kMaxLineBytes = 1023;
    // The most one list may hold, far above any real list; a file that grows past
    // it while read is read up to it.
    static constexpr long kMaxListBytes = 8L * 1024 * 1024;

    // Reads fileName into rows and returns the number of rows produced. The size of
    // rows is the table's fixed capacity, and lines beyond it are ignored. Rows are
    // overwritten in place, so a table read again reuses their storage. Each produced row holds
    // exactly maxColumns fields; columns the line does not supply are empty. A file that cannot be
    // opened, is not a regular file or is larger than kMaxListBytes gives 0 rows.
    static int readDataList(const std::string& fileName, int maxColumns, std::span<DataRow> rows,
                            ListReadReport* report = nullptr);

    // The line rules on one line piece (at most kMaxLineBytes, with its line feed
    // if it had one). False when the piece is no row (empty content, comment line).
    static bool splitLine(std::string_view line, int maxColumns, DataRow& row);
};
