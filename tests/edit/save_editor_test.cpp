// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/save_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "res/edit_refusal_texts.h"
#include "save/binary_access.h"
#include "save/save_fixture.h"

// Every edit of the model says which list and which rows it changed, and nothing
// when it changed nothing.

// Found by the printer beside the type.
inline void PrintTo(const EditChange& c, std::ostream* os) {
    *os << "{part " << static_cast<int>(c.part) << ", rows " << c.firstRow << ".." << c.lastRow
        << " of " << c.rowCount << (c.rowsMoved ? ", moved" : "")
        << (c.saveChanged ? "" : ", unchanged") << "}";
}

// A null reason is printed as "none", so refusals and other results can be told apart in failure
// messages.
inline void PrintTo(const EditResult& r, std::ostream* os) {
    *os << "{outcome " << static_cast<int>(r.outcome) << ", count " << r.count << ", reason "
        << (r.reason != nullptr ? r.reason : "none") << "}";
}

namespace {

using namespace kinds;

// Only id, kind and soulId are set; a soulId of -1 is what these tests use for a sword with no
// soul.
CItem sword(std::int32_t id) {
    CItem item;
    item.id = id;
    item.kind = kSword;
    item.soulId = -1;
    return item;
}

// Two swords, two units of ore and three souls; goods rows follow the catalogue.
std::vector<unsigned char> smallSave() {
    // The item table holds swords 1 and 2, then ore 10 and 11, so table row 2 is the first ore and
    // row 4 lies past the end. The equipment list has rows 0 and 1. The soul table has ids 3..5
    // with values 100..102 in rows 0..2.
    SaveBuilder builder;
    builder.item(sword(1)).itemRef({kSword, 1}).bagSlot(0, {kSword, 1, 1});
    builder.item(sword(2)).itemRef({kSword, 2}).bagSlot(1, {kSword, 2, 1});
    for (std::int32_t id : {10, 11}) builder.item({id, kOre}).itemRef({kOre, id});
    builder.bagSlot(2, {kOre, -1, 2});
    for (int i = 0; i < 3; ++i) builder.soul({3 + i, 100 + i});
    return builder.build();
}

// The listener is added before any parse, so told records every change, including the Everything
// change a parse reports.
struct Editor {
    TempDataRoot root;
    SaveEditor editor;
    std::vector<EditChange> told;

    Editor() {
        for (int variant : {0, 1}) root.writeList(variant, 0, "ItemDataList.dat", testItemList());
        editor.catalogue().setDataRoot(root.path());
        editor.addListener([this](const EditChange& change) { told.push_back(change); });
    }
    // Gives the first goods row of the kind, or -1 when the catalogue gives the list no row for
    // it.
    int goodsRow(int kind) const {
        const SItemList& goods = editor.save().itemList();
        for (int i = 0; i < goods.size(); ++i)
            if (goods.kindAt(i) == kind) return i;
        return -1;
    }
};

// expected is evaluated after the edit, so list sizes it reads are those the edit left.
struct EditCase {
    const char* name;
    std::function<EditResult(Editor&)> edit;
    // What the edit answers.
    EditResult result;
    // What is told, from the editor as the edit left it.
    std::function<std::vector<EditChange>(const Editor&)> expected;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

// The header with the money word raised by step (0: the header as it is).
std::vector<unsigned char> moneyChanged(const Editor& e, std::int32_t step) {
    // Copies the whole header and adds step to the money word; a step of 0 gives the header byte
    // for byte, which storeHeaderWords must treat as unchanged.
    const auto header = e.editor.save().headerBytes();
    std::vector<unsigned char> block(header.begin(), header.end());
    binary::writeInt32(block, layout::kMoney,
                       e.editor.save().headerInt(layout::kMoney).value() + step);
    return block;
}

int goodsCount(const Editor& e) { return e.editor.save().itemList().size(); }
int equipmentCount(const Editor& e) { return e.editor.save().equipList().size(); }

// One change per list covering rows 0..size-1, with rowsMoved false; changed is false only where
// an edit leaves the save as it was but still reports both lists.
std::vector<EditChange> wholeGoodsAndEquipment(const Editor& e, bool changed = true) {
    return {{EditPart::Goods, 0, goodsCount(e) - 1, goodsCount(e), false, changed},
            {EditPart::Equipment, 0, equipmentCount(e) - 1, equipmentCount(e), false, changed}};
}

std::vector<EditChange> nothingTold(const Editor&) { return {}; }

const EditResult kUnchanged = EditResult::unchanged();
const EditResult kNoSuchRow = EditResult::refused(edit_refusal_texts::kNoSuchRow);

// The refusals use kNoSuchRow for most rows out of range and kHeaderWordRefused for header words.
// Removing souls past the table counts as unchanged, while an item row out of range refuses the
// whole removal.
const EditCase kCases[] = {
    {"header words", [](Editor& e) { return e.editor.storeHeaderWords(moneyChanged(e, 77)); },
     EditResult::done(1),
     [](const Editor&) { return std::vector<EditChange>{{EditPart::Header}}; }},
    {"header words as they were",
     [](Editor& e) { return e.editor.storeHeaderWords(moneyChanged(e, 0)); }, kUnchanged,
     nothingTold},
    {"header rule",
     [](Editor& e) {
         // The rule gets the header as a mutable span; only the life word is written here.
         return e.editor.editHeader([](std::span<unsigned char> header) {
             binary::writeInt32(header, layout::kLife, 12);
         });
     },
     EditResult::done(1),
     [](const Editor&) { return std::vector<EditChange>{{EditPart::Header}}; }},
    {"header rule that changes nothing",
     [](Editor& e) { return e.editor.editHeader([](std::span<unsigned char>) {}); }, kUnchanged,
     nothingTold},
    {"header word", [](Editor& e) { return e.editor.setHeaderWord(layout::kMoney, 5); },
     EditResult::done(1),
     [](const Editor&) { return std::vector<EditChange>{{EditPart::Header}}; }},
    {"header word as it was",
     [](Editor& e) {
         return e.editor.setHeaderWord(layout::kMoney,
                                       e.editor.save().headerInt(layout::kMoney).value());
     },
     kUnchanged, nothingTold},
    {"header word past the header",
     [](Editor& e) { return e.editor.setHeaderWord(e.editor.save().headerBytes().size(), 5); },
     EditResult::refused(edit_refusal_texts::kHeaderWordRefused), nothingTold},
    {"table item replaced",
     [](Editor& e) {
         // Turning the first ore into a sword moves it from goods to equipment, so both lists are
         // reported whole, equipment first.
         CItem ore = e.editor.save().itemAt(2);
         ore.kind = kSword;
         return e.editor.replaceTableItem(2, ore);
     },
     EditResult::done(1),
     [](const Editor& e) {
         const std::vector<EditChange> both = wholeGoodsAndEquipment(e);
         return std::vector<EditChange>{both[1], both[0]};
     }},
    {"table item as it was",
     [](Editor& e) { return e.editor.replaceTableItem(2, e.editor.save().itemAt(2)); }, kUnchanged,
     nothingTold},
    {"table row outside the table",
     [](Editor& e) { return e.editor.replaceTableItem(4, sword(9)); }, kNoSuchRow, nothingTold},
    {"goods quantity", [](Editor& e) { return e.editor.setGoodsQuantity(e.goodsRow(kOre), 5); },
     EditResult::done(1), [](const Editor& e) { return wholeGoodsAndEquipment(e); }},
    {"goods quantity as it was",
     [](Editor& e) { return e.editor.setGoodsQuantity(e.goodsRow(kOre), 2); }, kUnchanged,
     [](const Editor& e) { return wholeGoodsAndEquipment(e, false); }},
    {"two goods quantities",
     [](Editor& e) {
         // Ore goes to 0 and potion to 3; potion has a goods row from the catalogue but no items
         // in the save. Each quantity counts once, giving a count of 2.
         const std::vector<GoodsQuantity> q{{e.goodsRow(kOre), 0}, {e.goodsRow(kPotion), 3}};
         return e.editor.setGoodsQuantities(q);
     },
     EditResult::done(2), [](const Editor& e) { return wholeGoodsAndEquipment(e); }},
    {"goods entry outside the list", [](Editor& e) { return e.editor.setGoodsQuantity(999, 5); },
     kNoSuchRow, nothingTold},
    {"new item",
     [](Editor& e) {
         CItem item = sword(0);
         return e.editor.addItem(item);
     },
     EditResult::done(1),
     [](const Editor& e) {
         const std::vector<EditChange> both = wholeGoodsAndEquipment(e);
         return std::vector<EditChange>{both[1], both[0]};
     }},
    {"replaced item of the same kind",
     [](Editor& e) {
         // The kind is kept, so only equipment row 1 is reported and the list keeps its size.
         CItem item = e.editor.save().equipList().ListAt(1).get();
         item.soulId = 4;
         return e.editor.replaceItem(1, item);
     },
     EditResult::done(1),
     [](const Editor& e) {
         return std::vector<EditChange>{{EditPart::Equipment, 1, 1, equipmentCount(e)}};
     }},
    {"replaced item outside the list", [](Editor& e) { return e.editor.replaceItem(2, sword(3)); },
     kNoSuchRow, nothingTold},
    {"attributes pasted",
     [](Editor& e) {
         // The source is a sword with one attribute slot; only the target row 0 is reported.
         CItem source = sword(9);
         source.slotCount = 1;
         source.attrSlots[0] = {0, 1, 7, 0, 0};
         return e.editor.pasteAttributes(0, source);
     },
     EditResult::done(1),
     [](const Editor& e) {
         return std::vector<EditChange>{{EditPart::Equipment, 0, 0, equipmentCount(e)}};
     }},
    {"attributes pasted outside the list",
     [](Editor& e) { return e.editor.pasteAttributes(-1, sword(9)); }, kNoSuchRow, nothingTold},
    {"soul added",
     [](Editor& e) {
         // Appended after the three souls: row 3 of a table that now has 4.
         return e.editor.addSoul({5, 9});
     },
     EditResult::done(1),
     [](const Editor&) {
         return std::vector<EditChange>{{EditPart::Souls, 3, 3, 4}};
     }},
    {"soul value", [](Editor& e) { return e.editor.setSoulValue(1, 77); }, EditResult::done(1),
     [](const Editor&) {
         return std::vector<EditChange>{{EditPart::Souls, 1, 1, 3}};
     }},
    {"soul value as it was", [](Editor& e) { return e.editor.setSoulValue(1, 101); }, kUnchanged,
     nothingTold},
    {"soul value outside the table", [](Editor& e) { return e.editor.setSoulValue(3, 1); },
     kNoSuchRow, nothingTold},
    {"souls removed",
     [](Editor& e) {
         // Two of three souls go. What is left is reported as row 0 of 1 with rowsMoved set.
         return e.editor.removeSouls({0, 2});
     },
     EditResult::done(2),
     [](const Editor&) {
         return std::vector<EditChange>{{EditPart::Souls, 0, 0, 1, true}};
     }},
    {"souls outside the table", [](Editor& e) { return e.editor.removeSouls({5}); }, kUnchanged,
     nothingTold},
    {"soul replaced",
     [](Editor& e) {
         return e.editor.setSoul(2, {1, 1});
     },
     EditResult::done(1),
     [](const Editor&) {
         return std::vector<EditChange>{{EditPart::Souls, 2, 2, 3}};
     }},
    {"soul row outside the table",
     [](Editor& e) {
         return e.editor.setSoul(7, {1, 1});
     },
     kNoSuchRow, nothingTold},
    {"items removed",
     [](Editor& e) {
         // The duplicate row 1 is counted once, so two items go. The emptied list is reported as
         // rows 0..-1 of 0, with rowsMoved set.
         return e.editor.removeItems({1, 0, 1});
     },
     EditResult::done(2),
     [](const Editor&) {
         return std::vector<EditChange>{{EditPart::Equipment, 0, -1, 0, true}};
     }},
    {"item row outside the list",
     [](Editor& e) {
         // Row 2 is past the two equipment rows, so nothing is removed, not even row 0.
         return e.editor.removeItems({0, 2});
     },
     kNoSuchRow, nothingTold},
    {"no items", [](Editor& e) { return e.editor.removeItems({}); }, kUnchanged, nothingTold},
};

class EditorTells : public ::testing::TestWithParam<EditCase> {};

// Parsing reports exactly one Everything change; it is cleared so that only the edit's changes are
// compared.
TEST_P(EditorTells, ExactlyWhatTheEditChanged) {
    Editor e;
    ASSERT_EQ(e.editor.parse(smallSave()), 1);
    ASSERT_EQ(e.told, std::vector<EditChange>{EditChange{EditPart::Everything}});
    e.told.clear();
    const std::vector<unsigned char> before = e.editor.save().JoinSave();
    const EditResult result = GetParam().edit(e);
    EXPECT_EQ(result, GetParam().result);
    EXPECT_EQ(e.told, GetParam().expected(e));
    // Only a done edit changes the save, and only it is a step to take back.
    EXPECT_EQ(e.editor.save().JoinSave() != before, result.isDone());
    EXPECT_EQ(e.editor.history().canUndo(), result.isDone());
}

// Spaces in the case names become underscores, since gtest parameter names must be identifiers.
INSTANTIATE_TEST_SUITE_P(Each, EditorTells, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
});

// setGoodsQuantities on the editor must produce the same bytes as setting each kind's quantity and
// applying the counts once on a plain fixture.
TEST(Editor, GoodsEditsAreTheSameAsTheSaveOperations) {
    Editor e;
    ASSERT_EQ(e.editor.parse(smallSave()), 1);
    const std::vector<GoodsQuantity> quantities{{e.goodsRow(kOre), 1}, {e.goodsRow(kPotion), 4}};
    EXPECT_EQ(e.editor.setGoodsQuantities(quantities), EditResult::done(2));

    SaveFixture plain;
    ASSERT_EQ(plain.parse(smallSave()), 1);
    plain.setQuantity(kOre, 1);
    plain.setQuantity(kPotion, 4);
    ASSERT_EQ(plain.applyCounts(), 1);
    EXPECT_EQ(e.editor.save().JoinSave(), plain.save.JoinSave());
}

// The block changes money, life and the item table's directory word. Only money and life are
// stored, giving done(2), and the save's bytes equal the old ones with just those two words
// rewritten.
TEST(Editor, HeaderWordsAreStoredWhereTheHeaderTakesThem) {
    Editor e;
    ASSERT_EQ(e.editor.parse(smallSave()), 1);
    const std::vector<unsigned char> before = e.editor.save().JoinSave();
    const layout::Shifts s = e.editor.save().shifts();
    const std::size_t directory = layout::tableCountOffset(s, layout::kItemTable);

    std::vector<unsigned char> block = moneyChanged(e, 0);
    binary::writeInt32(block, layout::kMoney, 4242);
    binary::writeInt32(block, layout::kLife, 99);
    binary::writeInt32(block, directory, 1000);  // the table directory is the save's own
    EXPECT_EQ(e.editor.storeHeaderWords(block), EditResult::done(2));

    std::vector<unsigned char> expected = before;
    binary::writeInt32(expected, layout::kMoney, 4242);
    binary::writeInt32(expected, layout::kLife, 99);
    EXPECT_EQ(e.editor.save().JoinSave(), expected);

    // A rule whose word is refused says so; the words it could store are stored.
    EXPECT_EQ(e.editor.editHeader([&](std::span<unsigned char> header) {
        binary::writeInt32(header, layout::kMoney, 1);
        binary::writeInt32(header, directory, 1000);
    }),
              EditResult::refused(edit_refusal_texts::kHeaderWordRefused));
    EXPECT_EQ(e.editor.save().headerInt(layout::kMoney), 1);
    EXPECT_EQ(e.editor.save().TableCount(layout::kItemTable), 4);
    EXPECT_EQ(e.editor.setHeaderWord(directory, 1000),
              EditResult::refused(edit_refusal_texts::kHeaderWordRefused));
}

// Before any parse, every edit answers unchanged and the listener hears nothing. The first parse
// of an Ostrel save loads the catalogue for that variant, so the potion gets a goods row.
TEST(Editor, WithoutASaveNothingIsEditedOrTold) {
    Editor e;
    const EditResult none = EditResult::unchanged();
    EXPECT_EQ(e.editor.setGoodsQuantity(0, 3), none);
    EXPECT_EQ(e.editor.addItem(sword(0)), none);
    EXPECT_EQ(e.editor.addSoul({1, 1}), none);
    EXPECT_EQ(e.editor.setSoul(0, {1, 1}), none);
    EXPECT_EQ(e.editor.removeSouls({0}), none);
    EXPECT_EQ(e.editor.removeItems({0}), none);
    EXPECT_EQ(e.editor.storeHeaderWords(std::vector<unsigned char>(64, 1)), none);
    EXPECT_EQ(e.editor.setHeaderWord(layout::kMoney, 1), none);
    EXPECT_TRUE(e.told.empty());
    // The first save it takes finds the catalogue it needs: loaded for the save's variant.
    const auto ostrel = SaveBuilder(layout::kOstrel).probe(150).unit(1, kinds::kPotion).build();
    ASSERT_EQ(e.editor.parse(ostrel), 1);
    EXPECT_EQ(e.editor.catalogue().loadedVariant(), layout::kOstrel);
    EXPECT_EQ(e.editor.state().currentVariant, layout::kOstrel);
    EXPECT_GE(e.goodsRow(kinds::kPotion), 0);
}

}  // namespace
