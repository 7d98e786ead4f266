// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "save/save_derived.h"
#include "save/save_image.h"
#include "save/save_records.h"
#include "save/save_tables.h"

// A quantity of one kind of goods as the quantity pass takes it: always within
// 0..kMax, because the one way to make one is to clamp a wanted number, which the
// editing model does once for every quantity a user or the tool asks for.
class GoodsCount {
  public:
    // Every unit of goods is a record of its own; a quantity above this is taken
    // as this, a negative one as 0.
    static constexpr std::int32_t kMax = SaveDerived::kMaxItemId;
    static GoodsCount clamp(std::int64_t wanted);
    std::int32_t value() const { return value_; }
    bool operator==(const GoodsCount&) const = default;

  private:
    explicit GoodsCount(std::int32_t value) : value_(value) {}
    std::int32_t value_;
};

// The quantity the pass is to make true for one kind of the goods list.
struct KindCount {
    int kind;
    GoodsCount count;
};

// The item edits over one save: a new equipment item, equipment items removed,
// and the quantities of the goods list made true in tables 1 and 3 and in the bag.
class SaveEditing {
  public:
    static constexpr std::int32_t kMaxQuantity = GoodsCount::kMax;
    // Results when the change does not fit; the save is then as it was.
    static constexpr int kNoItemIdLeft = -1;  // the largest id is the largest int32
    static constexpr int kTableFull = -2;     // table 1 or 3 would outgrow the largest save

    SaveEditing(SaveImage& image, SaveTables& tables, SaveDerived& derived)
        : image_(image), tables_(tables), derived_(derived) {}

    int AddItem(const CItem& record);
    int ApplyItemCounts(std::span<const KindCount> changes);
    int RemoveItems(std::span<const int> itemRows);

  private:
    std::span<const unsigned char> editableBag() const;
    void readBagKinds();
    void setBagQuantity(int kind, std::int32_t n);
    int SetKindCount(int kind, std::int32_t n, std::span<const int> refRows);
    // stackable: whether kind's units are goods, as the catalogue says.
    int createUnit(int kind, bool stackable);
    // stackable: whether the kind the row had is goods.
    void freeItemRow(int row, bool stackable);
    std::vector<int> CompactItems();

    SaveImage& image_;
    SaveTables& tables_;
    SaveDerived& derived_;
    // Rows freed during one ApplyItemCounts, for table 1 and table 3; empty
    // between calls. Vectors, so any number of freed rows fits.
    std::vector<int> freeItemRows_;
    std::vector<int> freeRefRows_;
    // Rows of table 1 on freeItemRows_ during one ApplyItemCounts: a row goes on
    // the stack once, however many references name it.
    std::vector<bool> itemRowFreed_;
    // During one ApplyItemCounts: records of table 3 with a negative kind (table
    // 1's are counted by its index), and whether a record of table 1 may have left
    // or joined the equipment.
    int refsMarked_ = 0;
    bool equipMayChange_ = false;
    // During one ApplyItemCounts: every new unit is known to fit (ids left, room in
    // tables 1 and 3), so a unit need not ask again; and the kinds of the bag's
    // editable slots, read once, so that each changed kind finds its slots
    // without decoding the whole bag again, with how many slots hold each kind
    // 0..999, so that a kind's search ends at its last slot (at once for a kind
    // the bag does not hold).
    bool unitsFit_ = false;
    std::vector<std::int32_t> bagKinds_;
    std::vector<int> bagSlotsOfKind_;
};
