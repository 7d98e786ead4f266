// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/json_writer.h"

namespace {

constexpr int kIndent = 2;

std::string dumped(const DumpJson& value) {
    return value.dump(kIndent, ' ', false, DumpJson::error_handler_t::replace);
}

}  // namespace

void JsonWriter::indent(std::size_t levels) {
    for (std::size_t i = 0; i < levels * kIndent; ++i) out_.put(' ');
}

void JsonWriter::place() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (levels_.empty()) return;
    Level& level = levels_.back();
    out_ << (level.empty ? "\n" : ",\n");
    level.empty = false;
    indent(levels_.size());
}

void JsonWriter::begin(char open, char close) {
    place();
    out_.put(open);
    levels_.push_back({close});
}

void JsonWriter::key(std::string_view name) {
    place();
    out_ << dumped(DumpJson(std::string(name))) << ": ";
    afterKey_ = true;
}

void JsonWriter::value(const DumpJson& value) {
    place();
    // A value dumped alone starts at depth 0: its later lines move in by the
    // depth it stands at. Strings never hold a raw line break, so every one
    // starts a line of the layout.
    const std::string text = dumped(value);
    std::size_t from = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        out_.write(text.data() + from, static_cast<std::streamsize>(at + 1 - from));
        indent(levels_.size());
        from = at + 1;
    }
    out_.write(text.data() + from, static_cast<std::streamsize>(text.size() - from));
}

void JsonWriter::end() {
    const Level level = levels_.back();
    levels_.pop_back();
    if (!level.empty) {
        out_.put('\n');
        indent(levels_.size());
    }
    out_.put(level.close);
}
