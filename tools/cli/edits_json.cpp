// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/edits_json.h"

#include <limits>

#include "tools/cli/cli_texts.h"

namespace {

using Json = DumpJson;

// Numbers are named by kind and other values by the library's type name with an article: "an
// object", "an array", "a string", "a boolean". These complete messages such as "...,  not a
// fraction".
std::string typeName(const Json& value) {
    if (value.is_number_integer()) return "a whole number";
    if (value.is_number()) return "a fraction";
    return std::string("a") + (value.is_object() || value.is_array() ? "n " : " ") +
           value.type_name();
}

std::string shown(const Json& value) {
    // Single line, non-ASCII kept as it is, and invalid UTF-8 replaced so that showing a value
    // never throws.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

// Only the first failure is kept; later calls leave its path and reason alone. Always false, so a
// check can end with return fail(...).
bool EditsJson::fail(const std::string& path, const std::string& reason) {
    if (!failed()) {
        path_ = path;
        reason_ = reason;
    }
    return false;
}

bool EditsJson::object(const Json& value, const std::string& path,
                       std::initializer_list<const char*> keys) {
    if (failed()) return false;
    if (!value.is_object())
        return fail(path, std::string(cli_texts::kWantObject) + ", not " + typeName(value));
    for (const auto& [key, member] : value.items()) {
        bool known = false;
        for (const char* allowed : keys) known = known || key == allowed;
        // The loop's binding member hides the static member(), so this-> is needed to reach it.
        // The path names the first unknown key found.
        if (!known) return fail(this->member(path, key.c_str()), cli_texts::kUnknownKey);
    }
    return true;
}

bool EditsJson::array(const Json& value, const std::string& path) {
    if (failed()) return false;
    if (value.is_array()) return true;
    return fail(path, std::string(cli_texts::kWantArray) + ", not " + typeName(value));
}

bool EditsJson::text(const Json& value, const std::string& path) {
    if (failed()) return false;
    if (value.is_string()) return true;
    return fail(path, std::string(cli_texts::kWantText) + ", not " + typeName(value));
}

bool EditsJson::int32(const Json& value, const std::string& path, std::int32_t& number) {
    if (failed()) return false;
    if (!value.is_number_integer())
        return fail(path, std::string(cli_texts::kWantNumber) + ", not " + typeName(value));
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // Values that are not negative may be held as unsigned, so they are compared as uint64:
    // 3000000000 fails. Signed ones are checked on both sides, so -2147483648 fits and -2147483649
    // does not.
    const bool fits = value.is_number_unsigned()
                          ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax)
                          : value.get<std::int64_t>() >= kMin && value.get<std::int64_t>() <= kMax;
    // The failure shows the number as given, e.g. "2147483648 " followed by the outside-32-bits
    // text.
    if (!fits) return fail(path, shown(value) + " " + cli_texts::kOutside32Bits);
    number = value.get<std::int32_t>();
    return true;
}

bool EditsJson::sameAs(const Json& given, const Json& saved, const std::string& path) {
    if (failed()) return false;
    // Down to the first place that differs, through the save's own structure, so
    // the depth is the save's whatever the edits hold.
    if (given.is_array() && saved.is_array()) {
        // A different length is reported here, before any element is compared.
        if (given.size() != saved.size()) {
            return fail(path, std::string(cli_texts::kReadOnlyPart) + ": " +
                                  std::to_string(given.size()) + " entries here, " +
                                  std::to_string(saved.size()) + " in the save");
        }
        for (std::size_t i = 0; i < saved.size(); ++i) {
            if (!sameAs(given[i], saved[i], element(path, i))) return false;
        }
        return true;
    }
    if (given.is_object() && saved.is_object()) {
        // Keys the save lacks are looked for first, so an unknown key is reported before any
        // difference in a known one.
        for (const auto& [key, value] : given.items()) {
            if (!saved.contains(key))
                return fail(member(path, key.c_str()), cli_texts::kUnknownKey);
        }
        for (const auto& [key, value] : saved.items()) {
            const std::string at = member(path, key.c_str());
            // Every key of the save must be present; a missing one counts as a change to a part
            // the save decides.
            if (!given.contains(key))
                return fail(at, std::string(cli_texts::kReadOnlyPart) + ": missing here");
            if (!sameAs(given[key], value, at)) return false;
        }
        return true;
    }
    // 1.0 equals 1 for the library; not for the save's whole numbers.
    if (given == saved && given.is_number_float() == saved.is_number_float()) return true;
    return fail(path, std::string(cli_texts::kReadOnlyPart) + ": " + shown(given) + " here, " +
                          shown(saved) + " in the save");
}
