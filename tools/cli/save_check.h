#pragma once

#include <string>
#include <vector>

class SaveFile;

// The consistency of a loaded save: one line per problem, in a fixed order
// (items and references, quantities in the bag, counts), empty when clean.
//   - every ItemRef names an existing CItem of the same kind, and every CItem has
//     exactly one ItemRef; item ids are unique;
//   - no CItem or ItemRef has a negative kind (a mark for removal left behind);
//   - per kind, the bag's quantity (the counts of its slots) is the number of
//     ItemRefs of that kind;
//   - the header's counts lie inside their tables: skills, equip skills, bag
//     slots, and each item's attribute slots.
std::vector<std::string> checkSave(const SaveFile& save);
