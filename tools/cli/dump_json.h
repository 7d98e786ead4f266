#pragma once

#include <string>

class CliSession;

// The whole opened save as one JSON document (UTF-8, keys in a fixed order):
//   file, variant, script, headerSize, tableCounts[5], trailingLength,
//   difficulty {value, name, label}, basic [{name, label, offset, value}],
//   skills [{id, name, level, uses}], equipSkills [{id, name, level, exp}],
//   items [{row, id, kind, name, slotCount, soulId, soul,
//           attributes [{type, id, value, name}]}],
//   goods [{id, name, quantity}], souls [{row, id, name, count}].
// Names are the window's texts in the chosen script; an unset level, experience
// or difficulty name is null.
std::string dumpJson(const CliSession& session, const std::string& file);
