#pragma once

#include <string>
#include <vector>

class SaveFile;

// The consistency of a loaded save: one line per problem, in a fixed order, in
// two groups, both empty when clean.
//   tables: the records themselves and how they agree
//   - every ItemRef names an existing CItem of the same kind, and every CItem has
//     exactly one ItemRef; item ids are unique;
//   - no CItem or ItemRef has a negative kind (a mark for removal left behind);
//   - per kind, the bag's quantity (the counts of its slots) is the number of
//     ItemRefs of that kind;
//   - each item's attribute slot count lies inside its twenty slots;
//   header: the header's counts lie inside their tables: skills, equip skills,
//     bag slots.
struct SaveProblems {
    std::vector<std::string> tables;
    std::vector<std::string> header;
    bool empty() const { return tables.empty() && header.empty(); }
};
SaveProblems checkSave(const SaveFile& save);
