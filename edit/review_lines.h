// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "edit/save_dump.h"

class SaveEditor;

// The review of changes: what the save in memory changes against the file it was
// read from, as the diff engine finds it (diffSaves, the file first), one line per
// change in the diff's order, in the program's words and the current script, each
// with the place the window shows it.
namespace review {

// The tabs of the main view, and the list of a line's row.
inline constexpr int kNoTab = -1;
inline constexpr int kNoRow = -1;

struct Line {
    std::string text;
    int tab = kNoTab;  // 0 basic page, 1 items, 2 goods, 3 souls
    int listId = 0;    // the control of the row: a basic page list or a view list; 0 none
    int row = kNoRow;  // in that list, in memory; none for what memory no longer holds
};

// The lines of a diff document of diffSaves(onDisk, memory).
std::vector<Line> linesOf(const DumpJson& diff, const SaveEditor& memory);

enum class Status {
    Compared,      // lines holds the changes, none when nothing changed
    NoFile,        // the save has no file yet
    Unreadable,    // the file cannot be read as a save
    OtherVariant,  // the file is now a save of the other variant
};

struct Review {
    Status status = Status::NoFile;
    std::vector<Line> lines;
};

// Reads the file at path as the open does (the memory's state: its variant,
// script and data folder) and compares memory with it.
Review reviewAgainst(const SaveEditor& memory, const std::string& path);

}  // namespace review
