// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line tool's value parsing: numbers, NAME=VALUE, rows, attributes
// and the field and difficulty names, each checked against a plain reading of
// its rule. Input: one selector byte, then the argument text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/cli/param_fields.h"
#include "tools/cli/value_parse.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "cli parse invariant broken: %s\n", what);
    std::abort();
}

// A sign, then only digits: the number in 64 bits when it has at most 18 digits
// after its leading zeros; digits beyond that are certainly out of 32 bits.
int referenceInt32(std::string_view text, std::int32_t& value) {
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return cli_parse::kMalformed;
    for (const char c : text)
        if (c < '0' || c > '9') return cli_parse::kMalformed;
    while (text.size() > 1 && text[0] == '0') text.remove_prefix(1);
    if (text.size() > 18) return cli_parse::kOutOfRange;
    std::int64_t n = 0;
    for (const char c : text) n = n * 10 + (c - '0');
    if (negative) n = -n;
    if (n < INT32_MIN || n > INT32_MAX) return cli_parse::kOutOfRange;
    value = static_cast<std::int32_t>(n);
    return cli_parse::kParsed;
}

void checkInt(std::string_view text) {
    std::int32_t got = 7, want = 7;
    const int result = cli_parse::parseInt32(text, got);
    if (result != referenceInt32(text, want)) fail("parseInt32 result");
    if (result == cli_parse::kParsed && got != want) fail("parseInt32 value");
    if (result != cli_parse::kParsed && got != 7) fail("parseInt32 wrote on a refusal");
}

void checkAssignment(std::string_view text) {
    std::string name = "n", value = "v";
    const int result = cli_parse::parseAssignment(text, name, value);
    const std::size_t at = text.find('=');
    if ((result == cli_parse::kParsed) != (at != std::string_view::npos && at > 0))
        fail("parseAssignment result");
    if (result == cli_parse::kParsed &&
        (name != text.substr(0, at) || value != text.substr(at + 1)))
        fail("parseAssignment parts");
    if (result == cli_parse::kParsed) param_fields::findField(name);
}

void checkRow(std::string_view text, int rowCount) {
    int row = -7;
    std::int32_t number = 0;
    const int result = cli_parse::parseRow(text, rowCount, row);
    const int reference = referenceInt32(text, number);
    const int expected = reference != cli_parse::kParsed    ? reference
                         : number < 0 || number >= rowCount ? cli_parse::kOutOfRange
                                                            : cli_parse::kParsed;
    if (result != expected) fail("parseRow result");
    if (result == cli_parse::kParsed && row != number) fail("parseRow value");
}

void checkAttribute(std::string_view text) {
    cli_parse::AttributeArg got{};
    const int result = cli_parse::parseAttribute(text, got);
    // Reference: exactly two colons, each part a number; the first failing part
    // gives the answer.
    int expected = cli_parse::kParsed;
    std::size_t colons = 0;
    for (const char c : text) colons += c == ':';
    if (colons != 2) {
        // Fewer or more parts than three are malformed whatever their numbers,
        // unless an earlier part already fails as a number.
        expected = cli_parse::kMalformed;
        std::string_view rest = text;
        for (int i = 0; i < 3; ++i) {
            const std::size_t colon = rest.find(':');
            if ((i == 2) != (colon == std::string_view::npos)) break;
            std::int32_t unused = 0;
            const int part = referenceInt32(rest.substr(0, colon), unused);
            if (part != cli_parse::kParsed) {
                expected = part;
                break;
            }
            rest.remove_prefix(colon + 1);
        }
    } else {
        const std::size_t a = text.find(':');
        const std::size_t b = text.find(':', a + 1);
        const std::string_view parts[3] = {text.substr(0, a), text.substr(a + 1, b - a - 1),
                                           text.substr(b + 1)};
        std::int32_t values[3] = {};
        for (int i = 0; i < 3 && expected == cli_parse::kParsed; ++i)
            expected = referenceInt32(parts[i], values[i]);
        if (expected == cli_parse::kParsed &&
            !(got == cli_parse::AttributeArg{values[0], values[1], values[2]}))
            fail("parseAttribute values");
    }
    if (result != expected) fail("parseAttribute result");
}

void checkNames(std::string_view text) {
    const int field = param_fields::findField(text);
    if (field < param_fields::kDifficultyField) fail("findField answer");
    int index = -9;
    if (param_fields::parseDifficulty(text, index) == 1) {
        if (index < 0 || index > 3) fail("parseDifficulty index");
        if (param_fields::difficultyName(index).empty()) fail("difficultyName of a parsed index");
    }
    param_fields::difficultyName(static_cast<int>(text.size()) - 2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 6) {
        case 0:
            checkInt(text);
            break;
        case 1:
            checkAssignment(text);
            break;
        case 2:
            checkRow(text, static_cast<int>(data[0] / 6) * 25 - 25);
            break;
        case 3:
            checkAttribute(text);
            break;
        case 4:
            checkNames(text);
            break;
        default:
            // Every parser on the same text: none may read past it.
            checkInt(text);
            checkAssignment(text);
            checkRow(text, 1000);
            checkAttribute(text);
            checkNames(text);
    }
    return 0;
}
