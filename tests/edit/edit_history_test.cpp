// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/edit_history.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "edit/save_editor.h"
#include "save/binary_access.h"
#include "save/save_fixture.h"

// Undo and redo over random edits of random saves: every step taken back gives
// the bytes and tables it started from, every step made again the ones it made.

namespace {

using Image = std::vector<unsigned char>;

// What a state of the save is: its bytes, and the capacities a save shows.
struct Shape {
    // The whole save as JoinSave gives it; two Shapes are equal only when these bytes and every
    // table capacity match.
    Image bytes;
    // One capacity per table index from 0 to kTableCount - 1. It is compared too, so an undo that
    // gives back the bytes but leaves a changed capacity still fails the check.
    std::array<int, layout::kTableCount> capacity{};
    bool operator==(const Shape&) const = default;
};

// Joins the save into one byte image, then reads capacity(t) for each table index in turn.
Shape shapeOf(const SaveFile& save) {
    Shape shape{save.JoinSave(), {}};
    for (int t = 0; t < layout::kTableCount; ++t)
        shape.capacity[static_cast<std::size_t>(t)] = save.capacity(t);
    return shape;
}

// root is declared before editor, so it is built first and destroyed last; the data root the
// catalogue points at stays on disk while the editor exists.
struct Editor {
    TempDataRoot root;
    SaveEditor editor;

    Editor() {
        // The same test item list is written under both variants, 0 and 1, so either variant finds
        // it.
        for (int variant : {0, 1}) root.writeList(variant, 0, "ItemDataList.dat", testItemList());
        editor.catalogue().setDataRoot(root.path());
    }
    const SaveFile& save() const { return editor.save(); }
};

// pick() draws any of these eight entries with equal chance, 999 included.
const std::vector<int> kKinds{kinds::kPotion, kinds::kOre,   kinds::kHerb, kinds::kHide,
                              kinds::kTonic,  kinds::kSword, kinds::kCoat, 999};

// A save of variant with some of everything the edits touch, sometimes a record
// already marked, and sometimes a table near a capacity step.
Image randomSave(std::mt19937& random, int variant) {
    // Both bounds are inclusive: upTo(3) returns one of 0..3, so upTo(3) == 0 is a one-in-four
    // chance.
    const auto upTo = [&random](int n) { return std::uniform_int_distribution<int>(0, n)(random); };
    // from must not be empty, since its size minus one is the upper bound of the draw.
    const auto pick = [&](const std::vector<int>& from) {
        return from[static_cast<std::size_t>(upTo(static_cast<int>(from.size()) - 1))];
    };
    SaveBuilder builder(variant);
    builder.noise(static_cast<std::uint32_t>(random()));
    builder.tailWords({upTo(1000), upTo(1000)});
    // One save in four gets 1020 to 1027 records; the rest get 0 to 40.
    const int items = upTo(3) == 0 ? 1020 + upTo(8) : upTo(40);
    for (int i = 0; i < items; ++i) {
        // One record in 31 gets kind -1 instead of one of kKinds.
        const int kind = upTo(30) == 0 ? -1 : pick(kKinds);
        // Ids start at 1 and never repeat within a save.
        builder.item(CItem::fresh(i + 1, kind));
        // About ten records in eleven get a reference, so some records have none.
        if (upTo(10) > 0) builder.itemRef({kind, i + 1});
    }
    for (int s = 0; s < 6; ++s)
        if (upTo(2) == 0) builder.bagSlot(s, {pick(kKinds), upTo(20) - 1, upTo(5)});
    // One save in four has exactly 1023 souls; the rest have 0 to 12.
    const int souls = upTo(3) == 0 ? 1023 : upTo(12);
    for (int i = 0; i < souls; ++i) builder.soul({upTo(50), upTo(200)});
    // Tables 0 and 2 get 0 to 4 each, and the same three trailing words are appended every time.
    return builder.table0(upTo(4)).table2(upTo(4)).trailing({1, 2, 3}).build();
}

CItem randomItem(std::mt19937& random) {
    const auto upTo = [&random](int n) { return std::uniform_int_distribution<int>(0, n)(random); };
    // The index only reaches 6, so a random item is never given the last kind, 999.
    CItem item = CItem::fresh(0, kKinds[static_cast<std::size_t>(upTo(6))]);
    item.slotCount = upTo(5);
    // One item in four gets soulId -1.
    item.soulId = upTo(3) == 0 ? -1 : upTo(40);
    // Every attribute slot gets three drawn words: 0..3, 0..99 and 0..500.
    for (AttributeSlot& slot : item.attrSlots) slot = {upTo(3), upTo(99), upTo(500)};
    return item;
}

// One user action of any kind; some land on rows that are not there and change
// nothing, as a stale command would.
void randomEdit(std::mt19937& random, SaveEditor& editor) {
    const auto upTo = [&random](int n) { return std::uniform_int_distribution<int>(0, n)(random); };
    const SaveFile& save = editor.save();
    // These counts are read before the edit, so the row numbers drawn from them refer to the save
    // as it was.
    const int equipment = save.equipList().size();
    const int goods = save.itemList().size();
    const int souls = save.TableCount(layout::kSoulTable);
    // The draw has eleven outcomes. Cases 0 and 1 both set a quantity, so that edit comes twice as
    // often, and default takes 9 and 10.
    switch (upTo(10)) {
        case 0:
        case 1:
            // upTo(goods) can equal goods, one past the last row, which gives the stale row the
            // header comment means.
            editor.setGoodsQuantity(upTo(goods), upTo(8));
            break;
        case 2: {
            // The header is copied so the edit works on a whole block, as a page of header words
            // would.
            const auto header = save.headerBytes();
            Image block(header.begin(), header.end());
            // n starts at 0..6 and runs down to 0, so 1 to 7 words are rewritten. The same word
            // may be hit twice.
            for (int n = upTo(6); n >= 0; --n) {
                // The offset is always a multiple of 4 inside the block, so each write covers one
                // aligned 32-bit word. The block must hold at least four bytes.
                const auto offset =
                    static_cast<std::size_t>(upTo(static_cast<int>(block.size()) / 4 - 1)) * 4;
                binary::writeInt32(block, offset, upTo(100000));
            }
            // Random words can match the old ones, so this edit may change nothing and must then
            // push no step.
            editor.storeHeaderWords(block);
            break;
        }
        case 3:
            editor.setHeaderWord(layout::kMoney, upTo(1000000));
            break;
        case 4:
            editor.addItem(randomItem(random));
            break;
        case 5:
            if (equipment > 0) editor.replaceItem(upTo(equipment - 1), randomItem(random));
            break;
        case 6:
            if (save.TableCount(layout::kItemTable) > 0)
                editor.replaceTableItem(upTo(save.TableCount(layout::kItemTable) - 1),
                                        randomItem(random));
            break;
        case 7:
            if (equipment > 0) editor.pasteAttributes(upTo(equipment - 1), randomItem(random));
            break;
        case 8:
            // Half of these draws add a soul. An empty soul table forces an add, because setSoul
            // and setSoulValue need an existing row.
            if (upTo(1) == 0 || souls == 0) {
                editor.addSoul({upTo(50), upTo(200)});
            } else if (upTo(1) == 0) {
                editor.setSoul(upTo(souls - 1), {upTo(50), upTo(200)});
            } else {
                editor.setSoulValue(upTo(souls - 1), upTo(200));
            }
            break;
        default: {
            std::vector<int> rows;
            // Draws 1 to 4 row numbers, which may repeat. With no souls the list stays empty and
            // removeSouls gets no rows.
            for (int n = upTo(3); n >= 0 && souls > 0; --n) rows.push_back(upTo(souls - 1));
            editor.removeSouls(rows);
            break;
        }
    }
}

// The derived lists after a step are what a fresh rebuild of the same tables makes.
void expectListsCurrent(const SaveFile& save, const std::string& when, bool idsCurrent = true) {
    // A new fixture parses the joined bytes with the same variant, so its lists are built from
    // scratch and compared row by row with the editor's.
    SaveFixture fresh;
    fresh.options.saveType = save.variant();
    // parse reports success as 1 here and in the test below.
    ASSERT_EQ(fresh.parse(save.JoinSave()), 1) << when;
    ASSERT_EQ(save.equipList().size(), fresh.save.equipList().size()) << when;
    for (int i = 0; i < save.equipList().size(); ++i)
        ASSERT_EQ(save.equipList().rowAt(i), fresh.save.equipList().rowAt(i)) << when;
    ASSERT_EQ(save.itemList().size(), fresh.save.itemList().size()) << when;
    for (int i = 0; i < save.itemList().size(); ++i)
        ASSERT_EQ(save.itemList().ListAt(i).y, fresh.save.itemList().ListAt(i).y) << when;
    // The fresh fixture builds its id map before maxItemId is read from it.
    fresh.save.BuildIdRowMap();
    // Callers pass false right after the edits, and then only the lists are compared.
    if (idsCurrent) {
        ASSERT_EQ(save.maxItemId(), fresh.save.maxItemId()) << when;
    }
}

class UndoRedoProperty : public testing::TestWithParam<int> {};

TEST_P(UndoRedoProperty, UndoAllGivesTheOpenedSaveAndRedoAllTheEditedOne) {
    const int variant = GetParam();
    // Fixed seeds per variant make every run draw the same saves and edits.
    std::mt19937 random(variant == 0 ? 7411u : 9023u);
    constexpr int kSaves = 200;
    constexpr int kEdits = 20;
    int stepsTaken = 0;
    for (int round = 0; round < kSaves; ++round) {
        SCOPED_TRACE("save " + std::to_string(round));
        Editor e;
        // The variant is set before parse so the save is read as that variant.
        e.editor.state().saveTypeSetting = variant;
        ASSERT_EQ(e.editor.parse(randomSave(random, variant)), 1);
        // Each state the save went through, the opened one first.
        std::vector<Shape> states{shapeOf(e.save())};
        for (int n = 0; n < kEdits; ++n) {
            // Steps are counted before the edit, so each edit can be held to at most one new step.
            const std::size_t before = e.editor.history().steps();
            randomEdit(random, e.editor);
            // A step for each edit that changed the save, none for one that did not.
            const Shape now = shapeOf(e.save());
            // An edit that leaves bytes and capacities as they were must leave the step count
            // alone.
            if (now == states.back()) {
                ASSERT_EQ(e.editor.history().steps(), before) << "edit " << n;
            } else {
                ASSERT_EQ(e.editor.history().steps(), before + 1) << "edit " << n;
                states.push_back(now);
            }
        }
        // Only real steps are counted, for the closing check that the edits were not mostly
        // no-ops.
        stepsTaken += static_cast<int>(states.size()) - 1;
        // With states.size() - 1 steps, every changed edit made exactly one step.
        ASSERT_EQ(e.editor.history().steps(), states.size() - 1);
        // The rebuild check reparses the whole save, so it runs on every twentieth save only
        // (rounds 0, 20, ...).
        if (round % 20 == 0) expectListsCurrent(e.save(), "after the edits", false);

        // Walks from the last state back to the first; undo number k must give states[size - 1 -
        // k].
        for (std::size_t s = states.size() - 1; s > 0; --s) {
            ASSERT_TRUE(e.editor.undo());
            ASSERT_TRUE(shapeOf(e.save()) == states[s - 1]) << "undo to state " << s - 1;
        }
        // At the opened state there is nothing left to undo, and the editor counts itself as
        // unmodified.
        EXPECT_FALSE(e.editor.undo());
        EXPECT_FALSE(e.editor.modified());
        if (round % 20 == 0) expectListsCurrent(e.save(), "after undoing all");

        // Redo walks forward again and must give each recorded state in turn.
        for (std::size_t s = 1; s < states.size(); ++s) {
            ASSERT_TRUE(e.editor.redo());
            ASSERT_TRUE(shapeOf(e.save()) == states[s]) << "redo to state " << s;
        }
        EXPECT_FALSE(e.editor.redo());
        // After every step is redone, the save counts as modified exactly when at least one edit
        // changed it.
        EXPECT_EQ(e.editor.modified(), states.size() > 1);
        if (round % 20 == 0) expectListsCurrent(e.save(), "after redoing all");
    }
    // The random edits must have made real steps, not a string of no-ops.
    EXPECT_GT(stepsTaken, kSaves * kEdits / 2);
}

INSTANTIATE_TEST_SUITE_P(BothVariants, UndoRedoProperty, testing::Values(0, 1),
                         [](const testing::TestParamInfo<int>& info) {
                             // Each variant gets its own readable suffix in the test name.
                             return info.param == 0 ? std::string("Halvet") : std::string("Ostrel");
                         });

// --- The bound and the saved mark -------------------------------------------------

// A step of about bytes bytes.
SaveJournal stepOf(std::size_t bytes) {
    // Two halves of bytes / 2 each, all 1s before and all 2s after, noted at header offset 0.
    // stepOf(1000) notes 500 bytes each way.
    SaveJournal step;
    const Image before(bytes / 2, 1);
    const Image after(bytes / 2, 2);
    step.noteBytes(SaveJournal::kHeader, 0, before, after);
    return step;
}

// steps, canUndo, canRedo and atSaved are what the history must report after actions has run.
struct HistoryCase {
    const char* name;
    std::function<void(EditHistory&)> actions;
    std::size_t steps;
    bool canUndo;
    bool canRedo;
    bool atSaved;
};

// gtest prints only the case name, so a failure shows which row of the table failed.
void PrintTo(const HistoryCase& c, std::ostream* os) { *os << c.name; }

class HistoryCases : public testing::TestWithParam<HistoryCase> {};

TEST_P(HistoryCases, KeepsItsPlaceAndTheSavedMark) {
    const HistoryCase& c = GetParam();
    // Room for three steps of 1000 bytes and their bookkeeping, not four.
    EditHistory history(3 * stepOf(1000).memory() + 200);
    c.actions(history);
    EXPECT_EQ(history.steps(), c.steps);
    EXPECT_EQ(history.canUndo(), c.canUndo);
    EXPECT_EQ(history.canRedo(), c.canRedo);
    EXPECT_EQ(history.atSaved(), c.atSaved);
}

// Each push adds one 1000-byte Quantity step; n pushes n of them.
const auto push = [](EditHistory& h, int n = 1) {
    for (int i = 0; i < n; ++i) h.push(EditStep::Quantity, stepOf(1000));
};

INSTANTIATE_TEST_SUITE_P(
    Table, HistoryCases,
    testing::Values(HistoryCase{"fresh", [](EditHistory&) {}, 0, false, false, true},
                    HistoryCase{"one edit", [](EditHistory& h) { push(h); }, 1, true, false, false},
                    HistoryCase{"edit then undo is the saved state",
                                [](EditHistory& h) {
                                    // Only the history is told an undo happened. After one step
                                    // and one undo it stands at the start again, which is the
                                    // saved state.
                                    push(h);
                                    h.undone();
                                },
                                1, false, true, true},
                    HistoryCase{"saved after two edits, one undone",
                                [](EditHistory& h) {
                                    // Marked saved at step 2, then one undo leaves position 1:
                                    // both ways are open, but this is not the saved state.
                                    push(h, 2);
                                    h.markSaved();
                                    h.undone();
                                },
                                2, true, true, false},
                    HistoryCase{"saved, undone, redone",
                                [](EditHistory& h) {
                                    // Redo returns to position 2, where markSaved was called, so
                                    // atSaved is true again.
                                    push(h, 2);
                                    h.markSaved();
                                    h.undone();
                                    h.redone();
                                },
                                2, true, false, true},
                    HistoryCase{"a new edit after an undo drops the redo and the saved state there",
                                [](EditHistory& h) {
                                    // The push after the undo drops the old step 2 and the saved
                                    // mark on it. Redo then reaches the new step 2, which was
                                    // never saved.
                                    push(h, 2);
                                    h.markSaved();
                                    h.undone();
                                    push(h);
                                    h.undone();
                                    h.redone();
                                },
                                2, true, false, false},
                    HistoryCase{"the oldest steps go over the bound",
                                [](EditHistory& h) { push(h, 5); }, 3, true, false, false},
                    HistoryCase{"the opened state dropped with its step is not reached again",
                                [](EditHistory& h) {
                                    // The first of four steps is dropped, so undoing everything
                                    // stops after step 1. The opened state can't be reached again
                                    // and is not reported as saved.
                                    push(h, 4);
                                    while (h.canUndo()) h.undone();
                                },
                                3, false, true, false},
                    HistoryCase{"a step larger than the bound clears the history",
                                [](EditHistory& h) {
                                    // A 10000-byte step alone is over the bound, so nothing is
                                    // kept, not even the new step. The state is not the saved one
                                    // either.
                                    push(h, 2);
                                    h.push(EditStep::BasicPage, stepOf(10000));
                                },
                                0, false, false, false},
                    HistoryCase{"clear starts at the file's state",
                                [](EditHistory& h) {
                                    // After clear the current state counts as saved, though it
                                    // came after two unsaved edits.
                                    push(h, 2);
                                    h.clear();
                                },
                                0, false, false, true}),
    [](const testing::TestParamInfo<HistoryCase>& info) {
        // Each character that is not a letter or digit becomes '_', because gtest names may hold
        // only those.
        std::string name;
        for (const char* c = info.param.name; *c != '\0'; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return name;
    });

// --- What a step keeps ---------------------------------------------------------------

// A quantity lowered by one near the start of a long table 1 moves most of its
// rows; the step keeps the row it took out (and the words it changed), not the
// table, so its size does not follow the table's.
TEST(EditHistoryMemory, AQuantityStepKeepsTheRowsItChangedNotTheTable) {
    // Holds the history size measured with 1000 filler rows, for comparison with the 40000-row
    // save.
    std::size_t small = 0;
    for (const int filler : {1000, 40000}) {
        Editor e;
        SaveBuilder builder;
        // Two ore units with ids 1 and 2 come first, then the filler swords with ids from 10.
        builder.unit(1, kinds::kOre).unit(2, kinds::kOre);
        for (int i = 0; i < filler; ++i) builder.unit(10 + i, kinds::kSword);
        ASSERT_EQ(e.editor.parse(builder.build()), 1);
        // ore ends as the last row whose kind is ore.
        int ore = -1;
        for (int i = 0; i < e.save().itemList().size(); ++i)
            if (e.save().itemList().kindAt(i) == kinds::kOre) ore = i;
        // One quantity change must be done and make exactly one step.
        ASSERT_TRUE(e.editor.setGoodsQuantity(ore, 1).isDone());
        ASSERT_EQ(e.editor.history().steps(), 1u);
        const std::size_t bytes = e.editor.history().memory();
        // One item record and one reference, the bag and the two counts.
        EXPECT_LT(bytes, 4096u) << filler << " rows of table 1";
        if (filler == 1000) {
            small = bytes;
        } else {
            // An equal size for 1000 and 40000 filler rows shows the step kept nothing that grows
            // with table 1.
            EXPECT_EQ(bytes, small) << "the step grew with the table";
        }
    }
}

}  // namespace
