// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "edit/save_dump.h"

// Checks of a JSON document of edits, each naming the place it looks at by its
// JSON path ("goods[3].quantity"). The first failure is kept and every later check
// answers false, so a reader can run on without testing each step.
class EditsJson {
  public:
    using Json = DumpJson;

    static std::string member(const std::string& path, const char* key) {
        return path.empty() ? key : path + "." + key;
    }
    static std::string element(const std::string& path, std::size_t index) {
        return path + "[" + std::to_string(index) + "]";
    }

    // Records a failure at path; false.
    bool fail(const std::string& path, const std::string& reason);
    bool failed() const { return !path_.empty() || !reason_.empty(); }
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

    // An object holding no key but the given ones.
    bool object(const Json& value, const std::string& path,
                std::initializer_list<const char*> keys);
    bool array(const Json& value, const std::string& path);
    bool text(const Json& value, const std::string& path);
    // A whole number that fits 32 bits (not a fraction, not a boolean).
    bool int32(const Json& value, const std::string& path, std::int32_t& number);

    // A part the save decides: accepted only when it is what the save holds;
    // otherwise the failure names the first place where it is not.
    bool sameAs(const Json& given, const Json& saved, const std::string& path);

  private:
    std::string path_;
    std::string reason_;
};
