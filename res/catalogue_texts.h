// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Built-in texts of the catalogue's names, simplified Chinese in UTF-8. They pass
// through scriptText before use; each %d is one signed decimal argument.
namespace catalogue_texts {

constexpr const char* kEmptyAttributeSlot = "空属性槽";
constexpr const char* kUnknownId = "未知%d";               // the value
constexpr const char* kUnknownKind = "未知%d,%d";          // the kind, the value
constexpr const char* kUnknownKindType = "未知类型%d,%d";  // the kind, the value

}  // namespace catalogue_texts
