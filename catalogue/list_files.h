#pragma once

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

}  // namespace list_files
