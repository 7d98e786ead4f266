// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Names of this program's temporary files: short whatever the target's name is,
// so they fit NAME_MAX, and recognisable, so a stale one can be found again.
namespace temporary_name {

// A fresh name in folder: ".crvn-" + 10 random letters or digits + ".tmp".
std::string in(const std::string& folder);

// Whether a file name (no folder) has the shape in() gives.
bool matches(std::string_view name);

// Removes temporaries in folder that this user owns and no write holds any
// more (a write keeps its temporary locked until it is renamed or removed).
// Answers the number removed.
int removeStale(const std::string& folder);

}  // namespace temporary_name
