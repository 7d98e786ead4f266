// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/json_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using Json = DumpJson;

// Writes a document the way a stream writes it: every container opened and closed
// by the writer, every other value given whole.
void writeInPieces(JsonWriter& writer, const Json& value, int depth) {
    if (depth > 0 && value.is_object()) {
        writer.beginObject();
        for (const auto& [key, member] : value.items()) {
            writer.key(key);
            writeInPieces(writer, member, depth - 1);
        }
        writer.end();
    } else if (depth > 0 && value.is_array()) {
        writer.beginArray();
        for (const Json& element : value) writeInPieces(writer, element, depth - 1);
        writer.end();
    } else {
        writer.value(value);
    }
}

TEST(JsonWriter, WritesTheTextOfTheWholeDocumentAtEveryDepthOfPieces) {
    const Json documents[] = {
        Json::object(),
        Json::array(),
        Json(7),
        Json::parse(R"({"a": [], "b": {}, "c": [[], [{}], [1, [2, [3]]]], "d": null})"),
        Json::parse(R"([{"x": {"y": {"z": [1, 2]}}}, "s", -3, 2.5, true, false])"),
        // Text that is not valid UTF-8 is replaced, also in keys and inside arrays.
        Json{{"file", "odd-\xff\xfe-\xc3.sav"},
             {"\xe9key", Json::array({"\xc3\x28", "ok \xe4\xb8\xad", "tab\tquote\"\n"})},
             {"nested", {{"empty", Json::array()}, {"bytes", "\x80"}}}},
    };
    for (const Json& document : documents) {
        const std::string whole = document.dump(2, ' ', false, Json::error_handler_t::replace);
        for (int depth = 0; depth < 5; ++depth) {
            std::ostringstream out;
            JsonWriter writer(out);
            writeInPieces(writer, document, depth);
            EXPECT_EQ(out.str(), whole) << "written to depth " << depth;
        }
    }
}

}  // namespace
