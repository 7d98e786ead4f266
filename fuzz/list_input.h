// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>
#include <vector>

// How the data-list target and its seed maker cut one input into the five lists.
namespace fuzz_input {

inline constexpr std::string_view kListSeparator = "\n#=#=#\n";

inline std::vector<std::string_view> splitLists(std::string_view input) {
    std::vector<std::string_view> lists;
    while (lists.size() < 5) {
        const std::size_t at = input.find(kListSeparator);
        lists.push_back(input.substr(0, at));
        if (at == std::string_view::npos) break;
        input.remove_prefix(at + kListSeparator.size());
    }
    return lists;
}

}  // namespace fuzz_input
