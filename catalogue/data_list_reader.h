#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// One row of a data list: raw bytes of each field, column 0 upward.
using DataRow = std::vector<std::string>;

// Turns a data list (blank-separated fields, '/' starts a comment) into rows.
class DataListReader {
  public:
    // Longest line piece; a longer physical line is read as several lines.
    static constexpr int kMaxLineBytes = 1023;

    // Reads fileName into rows and returns the number of rows produced. The size of
    // rows is the table's fixed capacity, and lines beyond it are ignored. Rows are
    // overwritten in place, so a table read again reuses their storage. Each produced row holds
    // exactly maxColumns fields; columns the line does not supply are empty. A file that cannot be
    // opened gives 0 rows.
    static int readDataList(const std::string& fileName, int maxColumns, std::span<DataRow> rows);

    // The line rules on one line piece (at most kMaxLineBytes, with its line feed
    // if it had one). False when the piece is no row (empty content, comment line).
    static bool splitLine(std::string_view line, int maxColumns, DataRow& row);
};
