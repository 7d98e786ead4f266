// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cli/save_check.h"

#include <algorithm>

#include "catalogue/catalogue_kind.h"
#include "catalogue/game_catalogue.h"
#include "save/binary_access.h"
#include "save/save_records.h"

namespace {

// Widens every id, row, kind and count to 64 bits so all of them format through one to_string
// overload.
std::string str(std::int64_t n) { return std::to_string(n); }

}  // namespace

SaveChecker::SaveChecker(const GameCatalogue& catalogue, std::span<const unsigned char> header,
                         int variant, layout::Shifts shifts, std::size_t items)
    : catalogue_(catalogue), header_(header), variant_(variant), shifts_(shifts) {
    // Reserving once keeps push_back in takeItems from reallocating, so the column never holds an
    // old and a new buffer at the same time.
    items_.reserve(items);
}

// Pieces of any other block are ignored. itemsDone runs before the first reference or soul piece
// because findItem needs the column sorted by id; it acts only once, so every item piece must
// arrive before the first such piece.
void SaveChecker::take(const SaveStream::Piece& piece) {
    if (piece.block == layout::kItemTable) {
        takeItems(piece.firstRow(), piece.bytes);
    } else if (piece.block == layout::kItemRefTable) {
        itemsDone();
        takeRefs(piece.firstRow(), piece.bytes);
    } else if (piece.block == layout::kSoulTable) {
        itemsDone();
        takeSouls(piece.firstRow(), piece.bytes);
    }
}

void SaveChecker::takeItems(int firstRow, std::span<const unsigned char> records) {
    // forEachRecord numbers records from 0 inside the piece, so adding firstRow gives the row
    // within the whole table.
    binary::forEachRecord(records, sizeof(CItem), [&](int local, const unsigned char* record) {
        const int row = firstRow + local;
        const CItem item =
            binary::decodeRecord<CItem>(std::span<const unsigned char>(record, sizeof(CItem)), 0);
        // Order 0 puts this line ahead of a repeated-id line for the same row once itemRows_ is
        // sorted.
        if (item.kind < 0) {
            itemRows_.push_back({row, 0,
                                 "CItem row " + str(row) + " (id " + str(item.id) +
                                     ") has a negative kind " + str(item.kind)});
        }
        // Kept apart from the row lines because finish reports these inside the bag section, after
        // the quantity lines.
        if (item.slotCount < 0 || item.slotCount > kAttributeSlots) {
            slotCountProblems_.push_back("CItem row " + str(row) + " (id " + str(item.id) +
                                         ") has an attribute slot count " + str(item.slotCount) +
                                         " outside 0.." + str(kAttributeSlots));
        }
        // refs starts at 0 and is raised by takeRefs; an item still at 0 in finish has no
        // reference.
        items_.push_back({item.id, row, item.kind, 0});
    });
}

// After the last item: the ids in order, each kept at its first row, and a line
// for every later row that repeats one.
void SaveChecker::itemsDone() {
    // Later calls return at once, so take and finish may both call this.
    if (itemsSorted_) return;
    itemsSorted_ = true;
    // A stable sort keeps equal ids in the order they were taken, so the first of each run is the
    // earliest row. Example: rows 0, 1, 2 with ids 5, 3, 5 sort to (3, row 1), (5, row 0), (5, row
    // 2), and row 2 is reported as "in rows 0 and 2".
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.id < b.id; });
    // The first row of each id is kept in place: a second array, or shrinking
    // this one, would hold the column twice at the peak.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Item item = items_[i];
        // Each later copy is compared with the last kept entry, which is its id's first row: ids
        // at rows 0, 2 and 7 give "rows 0 and 2" and "rows 0 and 7".
        if (kept > 0 && items_[kept - 1].id == item.id) {
            itemRows_.push_back({item.row, 1,
                                 "CItem id " + str(item.id) + " is in rows " +
                                     str(items_[kept - 1].row) + " and " + str(item.row)});
            continue;
        }
        items_[kept++] = item;
    }
    // Compacting in place leaves the dropped duplicates past kept; this cuts them off.
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(kept), items_.end());
    // Sorted by row, then by order, so negative-kind and repeated-id lines come out in row order
    // whichever step found them.
    std::stable_sort(itemRows_.begin(), itemRows_.end(),
                     [](const RowProblem& a, const RowProblem& b) {
                         return a.row != b.row ? a.row < b.row : a.order < b.order;
                     });
}

SaveChecker::Item* SaveChecker::findItem(std::int32_t id) {
    // Binary search, valid only once itemsDone has sorted the column by id and kept one entry per
    // id.
    const auto at = std::lower_bound(items_.begin(), items_.end(), id,
                                     [](const Item& item, std::int32_t v) { return item.id < v; });
    return at != items_.end() && at->id == id ? &*at : nullptr;
}

const SaveChecker::Item* SaveChecker::findItem(std::int32_t id) const {
    // The non-const search only finds an entry, so casting const away here changes nothing.
    return const_cast<SaveChecker*>(this)->findItem(id);
}

void SaveChecker::takeRefs(int firstRow, std::span<const unsigned char> records) {
    binary::forEachRecord(records, sizeof(ItemRef), [&](int local, const unsigned char* record) {
        const int row = firstRow + local;
        const ItemRef ref = binary::decodeRecord<ItemRef>(
            std::span<const unsigned char>(record, sizeof(ItemRef)), 0);
        // Only non-negative kinds enter the per-kind tally that checkBag compares with the bag; a
        // negative kind gets a line instead.
        if (ref.kind >= 0) ++refsOfKind_[ref.kind];
        const std::string what = "ItemRef row " + str(row) + " (kind " + str(ref.kind) +
                                 ", item id " + str(ref.itemId) + ")";
        if (ref.kind < 0) refProblems_.push_back(what + " has a negative kind");
        // A reference to no item returns before the count and kind checks, though its kind was
        // already tallied above.
        Item* item = findItem(ref.itemId);
        if (item == nullptr) {
            refProblems_.push_back(what + " names no CItem");
            return;
        }
        // Only the second reference gets a line; a third or later one still raises refs but adds
        // nothing.
        if (++item->refs == 2) refProblems_.push_back(what + " is a second reference to its CItem");
        if (item->kind != ref.kind) {
            refProblems_.push_back(what + " differs from the kind " + str(item->kind) +
                                   " of its CItem");
        }
    });
}

void SaveChecker::takeSouls(int firstRow, std::span<const unsigned char> records) {
    // With no souls in the catalogue the whole soul table is skipped, as every id would otherwise
    // be unknown.
    if (catalogue_.count(kKindSoul) == 0) return;
    binary::forEachRecord(records, sizeof(SoulEntry), [&](int local, const unsigned char* record) {
        const SoulEntry soul = binary::decodeRecord<SoulEntry>(
            std::span<const unsigned char>(record, sizeof(SoulEntry)), 0);
        if (catalogue_.rowOf(kKindSoul, soul.soulId) == GameCatalogue::kAbsent)
            soulProblems_.push_back("soul row " + str(firstRow + local) + " has the id " +
                                    str(soul.soulId) + ", which is no soul of the catalogue");
    });
}

// Bag quantities against the references, then what each bag slot names.
void SaveChecker::checkBag(std::vector<std::string>& problems) const {
    // Slots are decoded from the header at the layout's offsets; the loop stops at the first slot
    // that does not fit, so a short header gives a shorter bag rather than a line here.
    std::vector<BagSlot> bag;
    for (int slot = 0; slot < layout::kBagSlots; ++slot) {
        const std::size_t at = layout::bagSlotOffset(shifts_, slot);
        if (!binary::fits(header_.size(), at, sizeof(BagSlot))) break;
        bag.push_back(binary::decodeRecord<BagSlot>(header_, at));
    }
    // An ordered map, so the quantity lines come out by ascending kind.
    std::map<std::int32_t, std::pair<std::int64_t, std::int64_t>> kinds;  // in the bag, refs
    for (const BagSlot& slot : bag) {
        // Slots of a negative kind are left out; counts of one kind add up in 64 bits.
        if (slot.kind >= 0) kinds[slot.kind].first += slot.count;
    }
    // A kind only the bag has keeps 0 references, and a kind only the references have keeps 0 in
    // the bag. Example: a bag count of 3 for kind 12 against 2 references gives "kind 12: the bag
    // holds 3, 2 ItemRefs".
    for (const auto& [kind, refs] : refsOfKind_) kinds[kind].second = refs;
    for (const auto& [kind, quantity] : kinds) {
        if (quantity.first == quantity.second) continue;
        problems.push_back("kind " + str(kind) + ": the bag holds " + str(quantity.first) + ", " +
                           str(quantity.second) + " ItemRefs");
    }
    // Slot-count lines come after the quantity lines and before the per-slot lines.
    problems.insert(problems.end(), slotCountProblems_.begin(), slotCountProblems_.end());
    const bool knowsItems = catalogue_.count(kKindItem) > 0;
    for (int slot = 0; slot < static_cast<int>(bag.size()); ++slot) {
        const BagSlot& value = bag[static_cast<std::size_t>(slot)];
        if (value.kind < 0) continue;
        const std::string what = "bag slot " + str(slot) + " (kind " + str(value.kind) + ")";
        // Only a non-negative item id is looked up; a slot with a negative id names no CItem to
        // check.
        if (value.itemId >= 0 && findItem(value.itemId) == nullptr)
            problems.push_back(what + " names item id " + str(value.itemId) +
                               ", which no CItem has");
        // The slot's kind is looked up as an item id of the catalogue.
        if (knowsItems && catalogue_.rowOf(kKindItem, value.kind) == GameCatalogue::kAbsent)
            problems.push_back(what + " is no item of the catalogue");
    }
}

// readInt32 fails when the word at offset does not fit in the header, and that gives its own line.
void SaveChecker::checkHeaderCount(std::size_t offset, std::int64_t most, const char* what,
                                   std::vector<std::string>& problems) const {
    std::int32_t count = 0;
    if (!binary::readInt32(header_, offset, count)) {
        problems.push_back(std::string(what) + " lies outside the header");
    } else if (count < 0 || count > most) {
        problems.push_back(std::string(what) + " " + str(count) + " is outside 0.." + str(most));
    }
}

// itemsDone is called again for a save with no reference or soul pieces. Table lines follow a
// fixed order: item rows, references, unreferenced items, bag, souls; then the three header
// counts.
SaveProblems SaveChecker::finish() {
    itemsDone();
    SaveProblems problems;
    std::vector<std::string>& tables = problems.tables;
    for (RowProblem& problem : itemRows_) tables.push_back(std::move(problem.text));
    tables.insert(tables.end(), refProblems_.begin(), refProblems_.end());
    // items_ holds only the first row of each id, so duplicate rows, already reported, are not
    // checked for references.
    for (const Item& item : items_) {
        if (item.refs == 0) {
            tables.push_back("CItem row " + str(item.row) + " (id " + str(item.id) + ", kind " +
                             str(item.kind) + ") has no ItemRef");
        }
    }
    checkBag(tables);
    tables.insert(tables.end(), soulProblems_.begin(), soulProblems_.end());
    checkHeaderCount(layout::skillCountOffset(shifts_), layout::maxSkills(variant_), "skill count",
                     problems.header);
    checkHeaderCount(layout::equipSkillCountOffset(shifts_), layout::kEquipSkillSlots,
                     "equip-skill count", problems.header);
    checkHeaderCount(layout::bagSlotCountOffset(shifts_), layout::kBagSlots, "bag slot count",
                     problems.header);
    return problems;
}
