// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/dump_keys.h"

#include <map>

namespace dump_keys {

std::string keyOf(const DumpJson& value, int occurrence) {
    // The compact JSON text of the value; bad UTF-8 is replaced instead of throwing, so any value
    // yields a key.
    std::string key = value.dump(-1, ' ', false, DumpJson::error_handler_t::replace);
    // Appended in two steps: g++ 12 at -O3 sees a false overlap in "#" + string.
    if (occurrence >= 0) {
        key += '#';
        key += std::to_string(occurrence);
    }
    return key;
}

std::vector<std::string> keysOf(const DumpJson& list, const ListKey& key) {
    std::vector<std::string> keys;
    if (!list.is_array()) return keys;
    keys.reserve(list.size());
    std::map<std::string, int> seen;
    for (const DumpJson& entry : list) {
        if (!entry.is_object() || !entry.contains(key.field)) {
            // An empty key keeps the keys aligned with the entries while leaving this entry
            // unmatched.
            keys.emplace_back();
            continue;
        }
        const DumpJson& value = entry[key.field];
        // With byOccurrence, the count kept under the bare key numbers the repeats: ids 5, 7, 5
        // give "5#0", "7#0", "5#1". Without it, equal values share one key.
        keys.push_back(keyOf(value, key.byOccurrence ? seen[keyOf(value, -1)]++ : -1));
    }
    return keys;
}

Index indexOf(const std::vector<std::string>& keys) {
    Index index;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // emplace keeps the first index of a repeated key; empty keys are never indexed.
        if (!keys[i].empty()) index.emplace(keys[i], static_cast<int>(i));
    }
    return index;
}

int find(const Index& index, const std::string& key) {
    const auto found = index.find(key);
    return found == index.end() ? -1 : found->second;
}

}  // namespace dump_keys
