// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/byte_ranges.h"

#include <algorithm>
#include <cstring>

namespace byte_ranges {
namespace {

// Writes the byte as two lowercase hex digits, high nibble first: 0x3a appends "3a".
void appendHex(std::string& text, unsigned char byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0f];
}

}  // namespace

void Collector::compare(std::size_t offset, std::span<const unsigned char> a,
                        std::span<const unsigned char> b, std::span<const Span> covered) {
    // Most pieces of two versions are the same.
    if (a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0))
        return;
    // A sorted copy of the covered spans, so the scan below can walk them in step with the rising
    // offsets whatever order the caller gave.
    std::vector<Span> spans(covered.begin(), covered.end());
    std::sort(spans.begin(), spans.end(),
              [](const Span& x, const Span& y) { return x.begin < y.begin; });
    auto next = spans.begin();
    const std::size_t length = std::max(a.size(), b.size());
    // Runs to the longer piece, so every byte past the end of the shorter one differs, with a null
    // pointer for its missing side.
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char* old = i < a.size() ? &a[i] : nullptr;
        const unsigned char* now = i < b.size() ? &b[i] : nullptr;
        if (old != nullptr && now != nullptr && *old == *now) continue;
        // next only moves forward: a span ending at or before this offset cannot cover any later
        // byte, since the offsets only rise.
        const std::size_t at = offset + i;
        while (next != spans.end() && next->end <= at) ++next;
        bool inside = false;
        // Spans may overlap, so every span from next that begins at or before the offset is
        // checked, not only the first.
        for (auto span = next; span != spans.end() && span->begin <= at; ++span) {
            if (at < span->end) inside = true;
        }
        if (!inside) add(at, old, now);
    }
}

void Collector::add(std::size_t offset, const unsigned char* a, const unsigned char* b) {
    // A new range starts unless this byte directly follows the last one, so touching bytes merge,
    // also across pieces: bytes at 10 and 11 give one range of length 2.
    if (ranges_.empty() || ranges_.back().offset + ranges_.back().length != offset)
        ranges_.push_back({block_, offset, 0, {}, {}});
    Range& range = ranges_.back();
    ++range.length;
    // A missing side adds no digits, which is how oldHex or newHex ends up shorter than twice the
    // length.
    if (a != nullptr) appendHex(range.oldHex, *a);
    if (b != nullptr) appendHex(range.newHex, *b);
}

}  // namespace byte_ranges
