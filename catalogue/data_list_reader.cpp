// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/data_list_reader.h"

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "files/regular_file.h"

namespace {

constexpr std::size_t kReadBufferBytes = 16384;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Next piece of the file: up to and including a line feed, at most kMaxLineBytes.
// A carriage return directly before a line feed is dropped before counting, as a
// text-mode read would. False at the end of the file or on a read error. The file
// is read by this thread alone, so the unlocked byte reads are safe and save a lock
// per byte.
// budget counts down the bytes the list may still take.
bool nextPiece(std::FILE* file, std::string& piece, long& budget) {
    piece.clear();
    while (piece.size() < static_cast<std::size_t>(DataListReader::kMaxLineBytes) && budget > 0) {
        int c = getc_unlocked(file);
        if (c == EOF) break;
        --budget;
        if (c == '\r' && budget > 0) {
            const int next = getc_unlocked(file);
            if (next == '\n') {
                c = '\n';
                --budget;
            } else if (next != EOF) {
                std::ungetc(next, file);
            }
        }
        piece.push_back(static_cast<char>(c));
        if (c == '\n') break;
    }
    return !piece.empty();
}

}  // namespace

bool DataListReader::splitLine(std::string_view line, int maxColumns, DataRow& row) {
    // Trailing spaces go, but never into the leading run of blanks.
    std::size_t leading = 0;
    while (leading < line.size() && isBlank(line[leading])) ++leading;
    if (leading < line.size()) {
        while (line.size() > leading && line.back() == ' ') line.remove_suffix(1);
    }

    const std::size_t nul = line.find('\0');
    if (nul != std::string_view::npos) line = line.substr(0, nul);
    if (line.empty()) return false;

    const std::size_t slash = line.find('/');
    if (slash == 0) return false;
    if (slash != std::string_view::npos) line = line.substr(0, slash);

    const std::size_t columns = maxColumns > 0 ? static_cast<std::size_t>(maxColumns) : 0;
    row.resize(columns);
    std::size_t column = 0;
    std::size_t pos = 0;
    while (pos < line.size() && column < columns) {
        while (pos < line.size() && isBlank(line[pos])) ++pos;
        if (pos == line.size()) break;
        const std::size_t start = pos;
        while (pos < line.size() && !isBlank(line[pos])) ++pos;
        row[column++].assign(line.substr(start, pos - start));
    }
    // Columns the line does not supply are empty, whatever the row held before.
    for (; column < columns; ++column) row[column].clear();
    return true;
}

int DataListReader::readDataList(const std::string& fileName, int maxColumns,
                                 std::span<DataRow> rows, ListReadReport* report) {
    ListReadReport ignored;
    ListReadReport& found = report != nullptr ? *report : ignored;
    found = {};
    // Non-blocking and regular files only: a FIFO or a device never holds the load up.
    RegularFile opened = RegularFile::open(fileName);
    if (opened.refusal != RegularFile::Refusal::None) {
        found.missing = opened.refusal == RegularFile::Refusal::CannotOpen;
        found.notRegular = !found.missing;
        return 0;
    }
    if (opened.info.st_size > kMaxListBytes) {
        found.tooLarge = true;
        return 0;
    }
    // Declared before the file so it outlives it; a buffer of our own spares the
    // stream an allocation per list.
    char buffer[kReadBufferBytes];
    const std::unique_ptr<std::FILE, FileCloser> file(fdopen(opened.fd, "rb"));
    if (!file) return 0;
    opened.fd = -1;  // the stream owns it now
    std::setvbuf(file.get(), buffer, _IOFBF, sizeof buffer);

    std::size_t produced = 0;
    std::string piece;
    piece.reserve(kMaxLineBytes);
    long budget = kMaxListBytes;
    while (produced < rows.size() && nextPiece(file.get(), piece, budget)) {
        if (splitLine(piece, maxColumns, rows[produced])) ++produced;
    }
    // Lines past the table's capacity are left out, and said so when one holds
    // more than blanks and a line end: the rows that fit still stand.
    DataRow spare;
    while (produced == rows.size() && !found.cut && nextPiece(file.get(), piece, budget)) {
        found.cut = splitLine(piece, maxColumns, spare) && !spare.empty() &&
                    spare[0].find_first_not_of(" \t\r\n") != std::string::npos;
    }
    return static_cast<int>(produced);
}
