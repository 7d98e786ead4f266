// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/diff_text.h"

#include <string>

#include "edit/save_diff.h"

namespace {

using Json = DumpJson;

// Declared ahead because attributesText, defined before it, formats each part of a slot with it.
std::string text(const Json& value);

// Attributes as add-item takes them: [TYPE:ID:VALUE, ...].
std::string attributesText(const Json& list) {
    // The line starts as "[", so a size above 1 means a slot is already in it and needs a
    // separator. Slots {1,7,30} and {2,4,5} give "[1:7:30, 2:4:5]"; an empty list gives "[]".
    std::string line = "[";
    for (const Json& slot : list) {
        if (line.size() > 1) line += ", ";
        line += text(slot["type"]) + ":" + text(slot["id"]) + ":" + text(slot["value"]);
    }
    return line + "]";
}

std::string text(const Json& value) {
    // A string prints bare, without the quotes that dump would add.
    if (value.is_string()) return value.get<std::string>();
    // The -1 indent gives one compact line. The replace handler substitutes invalid UTF-8 instead
    // of throwing, so a damaged name still prints.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string fieldText(const std::string& field, const Json& value) {
    // Only an attributes value that is an array gets the bracket form. Any other attributes value,
    // such as null, falls back to plain text.
    return field == "attributes" && value.is_array() ? attributesText(value) : text(value);
}

// "level 3 -> 4, uses 10 -> 12" for the fields that changed.
std::string changedFields(const Json& old, const Json& now) {
    std::string line;
    // Walks only the fields of the new side, so a field that only the old side has is never
    // reported.
    for (const auto& [field, value] : now.items()) {
        // A field missing from old reads as null and prints "null". Old {level 3} against new
        // {level 4, uses 12} gives "level 3 -> 4, uses null -> 12". Unchanged fields are skipped,
        // so an entry with no differences yields an empty string.
        if (old.value(field, Json()) == value) continue;
        if (!line.empty()) line += ", ";
        line += field + " " + fieldText(field, old.value(field, Json())) + " -> " +
                fieldText(field, value);
    }
    return line;
}

// "level 5, exp 650".
std::string fields(const Json& values) {
    std::string line;
    for (const auto& [field, value] : values.items()) {
        if (!line.empty()) line += ", ";
        line += field + " " + fieldText(field, value);
    }
    return line;
}

// An added, removed or changed entry after its title.
std::string change(const Json& entry) {
    // Any kind other than "added" or "removed" is treated as a change between old and new.
    const std::string kind = entry["change"].get<std::string>();
    if (kind == "added") return "added (" + fields(entry["new"]) + ")";
    if (kind == "removed") return "removed (" + fields(entry["old"]) + ")";
    return changedFields(entry["old"], entry["new"]);
}

std::string difficultyText(const Json& side) {
    // A null name prints as "?" while the value stays as dumped. Name null and value 2 give "?
    // (2)".
    return (side["name"].is_null() ? std::string("?") : text(side["name"])) + " (" +
           text(side["value"]) + ")";
}

}  // namespace

// Each known part writes exactly one line ending in '\n'; an unknown part writes nothing.
void printDiffEntry(std::string_view part, const DumpJson& entry, std::ostream& out) {
    if (part == "basic") {
        out << text(entry["name"]) << ": " << text(entry["old"]) << " -> " << text(entry["new"])
            << '\n';
    } else if (part == "difficulty") {
        out << "difficulty: " << difficultyText(entry["old"]) << " -> "
            << difficultyText(entry["new"]) << '\n';
    } else if (part == "skills") {
        out << "skill " << text(entry["id"]) << ' ' << text(entry["name"]) << ": " << change(entry)
            << '\n';
    } else if (part == "equipSkills") {
        out << "equip skill " << text(entry["id"]) << ' ' << text(entry["name"]) << ": "
            << change(entry) << '\n';
    } else if (part == "items") {
        out << "item " << text(entry["id"]) << ' ' << text(entry["name"]) << ": " << change(entry)
            << '\n';
    } else if (part == "goods") {
        out << "goods " << text(entry["id"]) << ' ' << text(entry["name"]) << ": "
            << text(entry["old"]) << " -> " << text(entry["new"]) << '\n';
    } else if (part == "souls") {
        out << "soul row " << text(entry["row"]) << ": " << change(entry) << '\n';
    } else if (part == "tableCounts") {
        out << "table" << text(entry["table"]) << ": " << text(entry["old"]) << " -> "
            << text(entry["new"]) << " records\n";
    } else if (part == "bytes") {
        // The length is read as a number so that a length of 1 prints "byte" and any other prints
        // "bytes". Block "header", offset 100 and length 2 give "header +100 (2 bytes): ...".
        const std::size_t length = entry["length"].get<std::size_t>();
        out << text(entry["block"]) << " +" << text(entry["offset"]) << " (" << length
            << (length == 1 ? " byte" : " bytes") << "): " << text(entry["old"]) << " -> "
            << text(entry["new"]) << '\n';
    }
}

void printDiffText(const DumpJson& diff, std::ostream& out) {
    // Parts are printed in the order of diff_parts::kParts, whatever order the document's keys
    // have, and entries in their array order.
    for (const char* part : diff_parts::kParts) {
        for (const Json& entry : diff[part]) printDiffEntry(part, entry, out);
    }
}
