#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// What the catalogue reads from each list: how many columns a record line has, which
// of them is the name shown to the user and how many bytes that name's field holds
// (without its terminating NUL), and how many rows the reader's table takes.
struct ListShape {
    std::string_view fileName;
    int columns;
    int nameColumn;
    std::size_t nameBytes;
    int rowCapacity;
};

inline constexpr std::array<ListShape, 5> kListShapes{{
    {"SoulDataList.dat", 11, 1, 51, 500},
    {"ItemDataList.dat", 13, 1, 49, 1000},
    {"SkillDataList.dat", 7, 2, 51, 1000},
    {"EquipSkillDataList.dat", 7, 2, 51, 1000},
    {"ItemSkillDataList.txt", 4, 2, 49, 1000},
}};

// The reader keeps at most this many bytes of a line, its line feed included.
inline constexpr std::size_t kMaxLineBytes = 1023;
