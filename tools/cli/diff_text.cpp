// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/diff_text.h"

#include <string>

namespace {

using Json = DumpJson;

std::string text(const Json& value);

// Attributes as add-item takes them: [TYPE:ID:VALUE, ...].
std::string attributesText(const Json& list) {
    std::string line = "[";
    for (const Json& slot : list) {
        if (line.size() > 1) line += ", ";
        line += text(slot["type"]) + ":" + text(slot["id"]) + ":" + text(slot["value"]);
    }
    return line + "]";
}

std::string text(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string fieldText(const std::string& field, const Json& value) {
    return field == "attributes" && value.is_array() ? attributesText(value) : text(value);
}

// "level 3 -> 4, uses 10 -> 12" for the fields that changed.
std::string changedFields(const Json& old, const Json& now) {
    std::string line;
    for (const auto& [field, value] : now.items()) {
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
    const std::string kind = entry["change"].get<std::string>();
    if (kind == "added") return "added (" + fields(entry["new"]) + ")";
    if (kind == "removed") return "removed (" + fields(entry["old"]) + ")";
    return changedFields(entry["old"], entry["new"]);
}

std::string difficultyText(const Json& side) {
    return (side["name"].is_null() ? std::string("?") : text(side["name"])) + " (" +
           text(side["value"]) + ")";
}

}  // namespace

void printDiffText(const DumpJson& diff, std::ostream& out) {
    for (const Json& value : diff["basic"])
        out << text(value["name"]) << ": " << text(value["old"]) << " -> " << text(value["new"])
            << '\n';
    for (const Json& value : diff["difficulty"])
        out << "difficulty: " << difficultyText(value["old"]) << " -> "
            << difficultyText(value["new"]) << '\n';
    for (const Json& skill : diff["skills"])
        out << "skill " << text(skill["id"]) << ' ' << text(skill["name"]) << ": " << change(skill)
            << '\n';
    for (const Json& skill : diff["equipSkills"])
        out << "equip skill " << text(skill["id"]) << ' ' << text(skill["name"]) << ": "
            << change(skill) << '\n';
    for (const Json& item : diff["items"])
        out << "item " << text(item["id"]) << ' ' << text(item["name"]) << ": " << change(item)
            << '\n';
    for (const Json& goods : diff["goods"])
        out << "goods " << text(goods["id"]) << ' ' << text(goods["name"]) << ": "
            << text(goods["old"]) << " -> " << text(goods["new"]) << '\n';
    for (const Json& soul : diff["souls"])
        out << "soul row " << text(soul["row"]) << ": " << change(soul) << '\n';
    for (const Json& count : diff["tableCounts"])
        out << "table" << text(count["table"]) << ": " << text(count["old"]) << " -> "
            << text(count["new"]) << " records\n";
    for (const Json& range : diff["bytes"]) {
        const std::size_t length = range["length"].get<std::size_t>();
        out << text(range["block"]) << " +" << text(range["offset"]) << " (" << length
            << (length == 1 ? " byte" : " bytes") << "): " << text(range["old"]) << " -> "
            << text(range["new"]) << '\n';
    }
}
