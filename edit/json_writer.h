// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "edit/save_dump.h"

// Writes one JSON document a value at a time, in exactly the text that
// DumpJson::dump(2, ' ', false, replace) gives for the whole document built in
// memory: two spaces of indent per level, ", " nowhere, "[]" and "{}" for empty
// containers, text that is not valid UTF-8 replaced. A document of many records
// can so be written as they pass, holding one record at a time.
class JsonWriter {
  public:
    explicit JsonWriter(std::ostream& out) : out_(out) {}

    // A container as the next value: the top-level one, an element of the open
    // array, or the value of the key just given.
    void beginObject() { begin('{', '}'); }
    void beginArray() { begin('[', ']'); }
    // The key of the next member of the open object.
    void key(std::string_view name);
    // A whole value, written as its dump would be at this depth.
    void value(const DumpJson& value);
    // Closes the innermost open container.
    void end();

    // A member given whole: key and value.
    void member(std::string_view name, const DumpJson& v) {
        key(name);
        value(v);
    }

  private:
    struct Level {
        char close;
        bool empty = true;
    };
    void begin(char open, char close);
    // Before a value: its line within the open container, unless it follows a key.
    void place();
    void indent(std::size_t levels);

    std::ostream& out_;
    std::vector<Level> levels_;
    bool afterKey_ = false;
};
