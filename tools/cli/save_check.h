// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "save/save_layout.h"
#include "save/save_stream.h"

class GameCatalogue;

// The consistency of a save: one line per problem, in a fixed order, in two
// groups, both empty when clean.
//   tables: the records themselves and how they agree
//   - every ItemRef names an existing CItem of the same kind, and every CItem has
//     exactly one ItemRef; item ids are unique;
//   - no CItem or ItemRef has a negative kind (a mark for removal left behind);
//   - per kind, the bag's quantity (the counts of its slots) is the number of
//     ItemRefs of that kind;
//   - each item's attribute slot count lies inside its twenty slots;
//   - every bag slot of an equipment item names an existing CItem, and every
//     bag slot's kind is an item of the catalogue;
//   - every soul id is a soul of the catalogue;
//   (the catalogue's checks only when it holds items, or souls: missing lists
//   would make every id unknown)
//   header: the header's counts lie inside their tables: skills, equip skills,
//     bag slots.
struct SaveProblems {
    std::vector<std::string> tables;
    std::vector<std::string> header;
    bool empty() const { return tables.empty() && header.empty(); }
};

// The check made as the save passes, piece by piece, without holding its
// tables: of table 1 it keeps each item's id, row, kind and references (16
// bytes, against the record's 416).
class SaveChecker {
  public:
    // header: the save's header as read, which outlives the checker; variant and
    // shifts measure it.
    // items: the records table 1 holds by the stream's measure, room for which is
    // taken once rather than grown as they pass.
    SaveChecker(const GameCatalogue& catalogue, std::span<const unsigned char> header, int variant,
                layout::Shifts shifts, std::size_t items);

    void take(const SaveStream::Piece& piece);
    // Once every piece has passed.
    SaveProblems finish();

  private:
    struct Item {
        std::int32_t id;
        int row;
        std::int32_t kind;
        int refs;
    };
    struct RowProblem {
        int row;
        int order;  // within the row: its kind first, then a repeated id
        std::string text;
    };
    void takeItems(int firstRow, std::span<const unsigned char> records);
    void itemsDone();
    void takeRefs(int firstRow, std::span<const unsigned char> records);
    void takeSouls(int firstRow, std::span<const unsigned char> records);
    Item* findItem(std::int32_t id);
    const Item* findItem(std::int32_t id) const;
    void checkBag(std::vector<std::string>& problems) const;
    void checkHeaderCount(std::size_t offset, std::int64_t most, const char* what,
                          std::vector<std::string>& problems) const;

    const GameCatalogue& catalogue_;
    std::span<const unsigned char> header_;
    int variant_;
    layout::Shifts shifts_;
    std::vector<Item> items_;  // by row while table 1 passes, then by id (first row of each)
    bool itemsSorted_ = false;
    std::vector<RowProblem> itemRows_;
    std::vector<std::string> refProblems_;
    std::vector<std::string> slotCountProblems_;
    std::vector<std::string> soulProblems_;
    std::map<std::int32_t, std::int64_t> refsOfKind_;
};
