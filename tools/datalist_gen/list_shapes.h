// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "catalogue/catalogue_limits.h"
#include "catalogue/data_list_reader.h"
#include "catalogue/list_files.h"

// What the catalogue reads from each list: how many columns a record line has, which
// of them is the name shown to the user and how many bytes that name keeps (its
// field without the terminating NUL), how many rows the reader's table takes, and
// how many leading columns make a record's key (the id; the type and the id for
// item skills), which the catalogue keeps once.
struct ListShape {
    std::string_view fileName;
    int columns;
    int nameColumn;
    std::size_t nameBytes;
    int rowCapacity;
    int keyColumns;
};

inline constexpr std::array<ListShape, 5> kListShapes{{
    {list_files::kSoulList, 11, 1, catalogue_limits::kSoulNameBytes - 1,
     catalogue_limits::kSoulCapacity, 1},
    {list_files::kItemList, 13, 1, catalogue_limits::kItemNameBytes - 1,
     catalogue_limits::kTableCapacity, 1},
    {list_files::kSkillList, 7, 2, catalogue_limits::kSkillNameBytes - 1,
     catalogue_limits::kTableCapacity, 1},
    {list_files::kEquipSkillList, 7, 2, catalogue_limits::kSkillNameBytes - 1,
     catalogue_limits::kTableCapacity, 1},
    {list_files::kItemSkillList, 4, 2, catalogue_limits::kItemSkillTextBytes - 1,
     catalogue_limits::kTableCapacity, 2},
}};

// The reader keeps at most this many bytes of a line, its line feed included.
inline constexpr std::size_t kMaxLineBytes = DataListReader::kMaxLineBytes;
