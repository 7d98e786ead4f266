// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>

// Where the data lists lie beside the program, and the code page of each file set.
namespace list_files {

constexpr const char* kHalvetFolder = "hlvt_data/";
constexpr const char* kOstrelFolder = "ostr_data/";
constexpr const char* kSimplifiedPrefix = "GB-";
constexpr const char* kTraditionalPrefix = "BIG5-";

// The Windows code pages themselves: ICU's plain "cp950" is another table.
constexpr const char* kSimplifiedCodePage = "windows-936";
constexpr const char* kTraditionalCodePage = "windows-950";

constexpr const char* kSoulList = "SoulDataList.dat";
constexpr const char* kItemList = "ItemDataList.dat";
constexpr const char* kSkillList = "SkillDataList.dat";
constexpr const char* kEquipSkillList = "EquipSkillDataList.dat";
constexpr const char* kItemSkillList = "ItemSkillDataList.txt";

// The five lists in the order a catalogue loads them.
constexpr std::array<const char*, 5> kLoadOrder = {kSoulList, kItemList, kSkillList,
                                                   kEquipSkillList, kItemSkillList};

// The path of one list of a variant's set in a script under root; relative to the
// current folder when root is empty.
inline std::string listPath(const std::string& root, int variant, int script, const char* name) {
    std::string path = root.empty() ? std::string() : root + "/";
    path += variant != 0 ? kOstrelFolder : kHalvetFolder;
    path += script != 0 ? kTraditionalPrefix : kSimplifiedPrefix;
    return path + name;
}

}  // namespace list_files
