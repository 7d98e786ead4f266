// SPDX-License-Identifier: GPL-3.0-or-later
#include "list_encoder.h"

#include <charconv>
#include <map>
#include <vector>

namespace {

// Runs of spaces and tabs separate fields; leading and trailing blanks give no empty fields, and a
// blank line gives none at all.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        // A last field with no blank after it ends at the line's end.
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        fields.push_back(line.substr(start, end - start));
        at = end;
    }
    return fields;
}

// The problem of a record line's UTF-8 text, or empty when it reads as written.
std::string recordProblem(const ListShape& shape, std::string_view text) {
    for (const char c : text) {
        if (c == '/') return "a slash inside a record ends it early";
        // Tab is allowed as a separator; a carriage return has already been stripped before this
        // runs.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return "a control character";
    }
    const std::size_t fields = splitFields(text).size();
    // A line with no fields is accepted; any other count must match the list's columns exactly.
    if (fields != 0 && fields != static_cast<std::size_t>(shape.columns)) {
        return std::to_string(fields) + " fields where the list has " +
               std::to_string(shape.columns) + " (a blank inside a text?)";
    }
    return {};
}

// A record's key as numbers where its fields are numbers ("07" is 7), so that
// two spellings of one id count as the same.
std::string keyOf(const ListShape& shape, std::string_view text) {
    const std::vector<std::string_view> fields = splitFields(text);
    std::string key;
    for (int c = 0; c < shape.keyColumns && c < static_cast<int>(fields.size()); ++c) {
        const std::string_view field = fields[static_cast<std::size_t>(c)];
        long long number = 0;
        // A field counts as a number only if from_chars takes all of it, so "07" keys as "7" while
        // "7a" stays text. Each column ends with a space: "07 abc" with two key columns gives "7
        // abc ".
        const auto [end, failed] =
            std::from_chars(field.data(), field.data() + field.size(), number);
        key += failed == std::errc() && end == field.data() + field.size() ? std::to_string(number)
                                                                           : std::string(field);
        key += ' ';
    }
    return key;
}

}  // namespace

bool encodeList(const ListShape& shape, std::string_view source, std::string_view master,
                const ListTarget& target, std::string& out, std::string& error) {
    // A leading UTF-8 byte order mark would otherwise become part of the first line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (master.starts_with(kByteOrderMark)) master.remove_prefix(kByteOrderMark.size());
    out.clear();
    // An empty master gives empty output and success.
    if (master.empty()) return true;
    // Dropping one final LF keeps a file that ends in a newline from adding an empty last line:
    // "a\nb\n" gives lines "a" and "b".
    if (master.ends_with('\n')) master.remove_suffix(1);

    int lineNumber = 0;
    int rows = 0;
    std::map<std::string, int> keyLines;  // key -> the line that gave it first
    std::size_t at = 0;
    while (at <= master.size()) {
        // The loop runs while at <= size, so a last line without a newline is still read; find's
        // npos is clamped to the end.
        const std::size_t end = std::min(master.find('\n', at), master.size());
        std::string_view line = master.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (line.ends_with('\r')) line.remove_suffix(1);

        // Every refusal names the source, the line number, the target file and the line's text,
        // and ends the whole list.
        const auto refuse = [&](const std::string& problem) {
            error = std::string(source) + ":" + std::to_string(lineNumber) + ": " + problem + " (" +
                    std::string(target.prefix) + std::string(shape.fileName) +
                    "): " + std::string(line);
            return false;
        };

        std::string text(line);
        // In the traditional set all later checks and the encoding use the converted text.
        if (target.traditional != nullptr && !target.traditional->convert(line, text)) {
            return refuse("OpenCC cannot convert the line");
        }
        const bool comment = line.starts_with('/');
        if (!comment) {
            // Every line not starting with '/' counts as a row, blank lines included.
            if (++rows > shape.rowCapacity) {
                return refuse("more rows than the list's table holds (" +
                              std::to_string(shape.rowCapacity) + ")");
            }
            if (const std::string problem = recordProblem(shape, text); !problem.empty()) {
                return refuse(problem);
            }
            const std::string key = keyOf(shape, text);
            // A blank line has an empty key and never takes part in the duplicate check.
            if (!key.empty()) {
                const auto [first, added] = keyLines.emplace(key, lineNumber);
                if (!added) {
                    // The key's trailing space is cut off for the message.
                    return refuse((shape.keyColumns > 1 ? "type and id " : "id ") +
                                  key.substr(0, key.size() - 1) + " given twice (first on line " +
                                  std::to_string(first->second) + ")");
                }
            }
        }

        std::string bytes;
        std::string problem;
        if (!target.codePage.encode(text, bytes, problem)) return refuse(problem);
        // The plus one is the LF the reader also keeps.
        if (bytes.size() + 1 > kMaxLineBytes) {
            return refuse("the line takes " + std::to_string(bytes.size() + 1) +
                          " bytes, the reader keeps " + std::to_string(kMaxLineBytes));
        }
        // Space and tab never occur inside a double-byte character of either code page.
        const std::vector<std::string_view> fields = splitFields(bytes);
        // The name is measured in code-page bytes, since its field's size is counted in bytes, and
        // only on record lines.
        if (!comment && fields.size() > static_cast<std::size_t>(shape.nameColumn) &&
            fields[shape.nameColumn].size() > shape.nameBytes) {
            return refuse("the name takes " + std::to_string(fields[shape.nameColumn].size()) +
                          " bytes, its field holds " + std::to_string(shape.nameBytes));
        }
        // Every line, comments included, is written with an LF end.
        out += bytes;
        out += '\n';
    }
    return true;
}
