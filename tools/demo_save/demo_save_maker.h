// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// The demo saves: one of each variant, consistent in every table, with ids taken
// from the data lists under dataRoot (empty: the program folder).

inline constexpr const char* kDemoHalvetFile = "demo-halvet.sav";
inline constexpr const char* kDemoOstrelFile = "demo-ostrel.sav";

// The image of the variant's demo save; empty when the lists hold no items.
std::vector<unsigned char> makeDemoSave(int variant, const std::string& dataRoot);

// Writes both demo saves into folder, made with its parents when missing; false
// when the folder, a list or a write failed.
bool writeDemoSaves(const std::string& folder, const std::string& dataRoot,
                    std::string* error = nullptr);
