// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/save_editor.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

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

namespace {

using namespace kinds;

CItem sword(std::int32_t id) {
    CItem item;
    item.id = id;
    item.kind = kSword;
    item.soulId = -1;
    return item;
}

// Two swords, two units of ore and three souls; goods rows follow the catalogue.
std::vector<unsigned char> smallSave() {
    SaveBuilder builder;
    builder.item(sword(1)).itemRef({kSword, 1}).bagSlot(0, {kSword, 1, 1});
    builder.item(sword(2)).itemRef({kSword, 2}).bagSlot(1, {kSword, 2, 1});
    for (std::int32_t id : {10, 11}) builder.item({id, kOre}).itemRef({kOre, id});
    builder.bagSlot(2, {kOre, -1, 2});
    for (int i = 0; i < 3; ++i) builder.soul({3 + i, 100 + i});
    return builder.build();
}

struct Editor {
    TempDataRoot root;
    SaveEditor editor;
    std::vector<EditChange> told;

    Editor() {
        for (int variant : {0, 1}) root.writeList(variant, 0, "ItemDataList.dat", testItemList());
        editor.catalogue().setDataRoot(root.path());
        editor.addListener([this](const EditChange& change) { told.push_back(change); });
    }
    int goodsRow(int kind) const {
        const SItemList& goods = editor.save().itemList();
        for (int i = 0; i < goods.size(); ++i)
            if (goods.kindAt(i) == kind) return i;
        return -1;
    }
};

struct EditCase {
    const char* name;
    std::function<void(Editor&)> edit;
    // What is told, from the editor as the edit left it.
    std::function<std::vector<EditChange>(const Editor&)> expected;
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

// The header with the money word raised by step (0: the header as it is).
std::vector<unsigned char> moneyChanged(const Editor& e, std::int32_t step) {
    const auto header = e.editor.save().headerBytes();
    std::vector<unsigned char> block(header.begin(), header.end());
    binary::writeInt32(block, layout::kMoney,
                       e.editor.save().headerInt(layout::kMoney).value() + step);
    return block;
}

int goodsCount(const Editor& e) { return e.editor.save().itemList().size(); }
int equipmentCount(const Editor& e) { return e.editor.save().equipList().size(); }

std::vector<EditChange> wholeGoodsAndEquipment(const Editor& e, bool changed = true) {
    return {{EditPart::Goods, 0, goodsCount(e) - 1, goodsCount(e), false, changed},
            {EditPart::Equipment, 0, equipmentCount(e) - 1, equipmentCount(e), false, changed}};
}

const EditCase kCases[] = {
    {"header words", [](Editor& e) { e.editor.storeHeaderWords(moneyChanged(e, 77)); },
     [](const Editor&) { return std::vector<EditChange>{{EditPart::Header}}; }},
    {"header words as they were", [](Editor& e) { e.editor.storeHeaderWords(moneyChanged(e, 0)); },
     [](const Editor&) { return std::vector<EditChange>{}; }},
    {"header rule",
     [](Editor& e) {
         e.editor.editHeader([](std::span<unsigned char> header) {
             binary::writeInt32(header, layout::kLife, 12);
         });
     },
     [](const Editor&) { return std::vector<EditChange>{{EditPart::Header}}; }},
    {"header word", [](Editor& e) { e.editor.setHeaderWord(layout::kMoney, 5); },
     [](const Editor&) { return std::vector<EditChange>{{EditPart::Header}}; }},
    {"header word as it was",
     [](Editor& e) {
         e.editor.setHeaderWord(layout::kMoney, e.editor.save().headerInt(layout::kMoney).value());
     },
     [](const Editor&) { return std::vector<EditChange>{}; }},
    {"table item replaced",
     [](Editor& e) {
         CItem ore = e.editor.save().itemAt(2);
         ore.kind = kSword;
         e.editor.replaceTableItem(2, ore);
     },
     [](const Editor& e) {
         const std::vector<EditChange> both = wholeGoodsAndEquipment(e);
         return std::vector<EditChange>{both[1], both[0]};
     }},
    {"goods quantity", [](Editor& e) { e.editor.setGoodsQuantity(e.goodsRow(kOre), 5); },
     [](const Editor& e) { return wholeGoodsAndEquipment(e); }},
    {"goods entry outside the list", [](Editor& e) { e.editor.setGoodsQuantity(999, 5); },
     [](const Editor&) { return std::vector<EditChange>{}; }},
    {"new item",
     [](Editor& e) {
         CItem item = sword(0);
         e.editor.addItem(item);
     },
     [](const Editor& e) {
         const std::vector<EditChange> both = wholeGoodsAndEquipment(e);
         return std::vector<EditChange>{both[1], both[0]};
     }},
    {"replaced item of the same kind",
     [](Editor& e) {
         CItem item = e.editor.save().equipList().ListAt(1).get();
         item.soulId = 4;
         e.editor.replaceItem(1, item);
     },
     [](const Editor& e) {
         return std::vector<EditChange>{{EditPart::Equipment, 1, 1, equipmentCount(e)}};
     }},
    {"attributes pasted",
     [](Editor& e) {
         CItem source = sword(9);
         source.slotCount = 1;
         source.attrSlots[0] = {0, 1, 7, 0, 0};
         e.editor.pasteAttributes(0, source);
     },
     [](const Editor& e) {
         return std::vector<EditChange>{{EditPart::Equipment, 0, 0, equipmentCount(e)}};
     }},
    {"soul added",
     [](Editor& e) {
         e.editor.addSoul({5, 9});
     },
     [](const Editor&) {
         return std::vector<EditChange>{{EditPart::Souls, 3, 3, 4}};
     }},
    {"soul value", [](Editor& e) { e.editor.setSoulValue(1, 77); },
     [](const Editor&) {
         return std::vector<EditChange>{{EditPart::Souls, 1, 1, 3}};
     }},
    {"soul value as it was", [](Editor& e) { e.editor.setSoulValue(1, 101); },
     [](const Editor&) { return std::vector<EditChange>{}; }},
    {"souls removed",
     [](Editor& e) {
         e.editor.removeSouls({0, 2});
     },
     [](const Editor&) {
         return std::vector<EditChange>{{EditPart::Souls, 0, 0, 1, true}};
     }},
    {"soul row outside the table",
     [](Editor& e) {
         e.editor.setSoul(7, {1, 1});
     },
     [](const Editor&) { return std::vector<EditChange>{}; }},
};

class EditorTells : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditorTells, ExactlyWhatTheEditChanged) {
    Editor e;
    ASSERT_EQ(e.editor.parse(smallSave()), 1);
    ASSERT_EQ(e.told, std::vector<EditChange>{EditChange{EditPart::Everything}});
    e.told.clear();
    GetParam().edit(e);
    EXPECT_EQ(e.told, GetParam().expected(e));
}

INSTANTIATE_TEST_SUITE_P(Each, EditorTells, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
});

TEST(Editor, GoodsEditsAreTheSameAsTheSaveOperations) {
    Editor e;
    ASSERT_EQ(e.editor.parse(smallSave()), 1);
    const std::vector<GoodsQuantity> quantities{{e.goodsRow(kOre), 1}, {e.goodsRow(kPotion), 4}};
    EXPECT_EQ(e.editor.setGoodsQuantities(quantities), 1);

    SaveFixture plain;
    ASSERT_EQ(plain.parse(smallSave()), 1);
    plain.setQuantity(kOre, 1);
    plain.setQuantity(kPotion, 4);
    ASSERT_EQ(plain.save.ApplyItemCounts(), 1);
    EXPECT_EQ(e.editor.save().JoinSave(), plain.save.JoinSave());
}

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
    EXPECT_EQ(e.editor.storeHeaderWords(block), 2);

    std::vector<unsigned char> expected = before;
    binary::writeInt32(expected, layout::kMoney, 4242);
    binary::writeInt32(expected, layout::kLife, 99);
    EXPECT_EQ(e.editor.save().JoinSave(), expected);

    // A rule whose word is refused says so; the words it could store are stored.
    EXPECT_FALSE(e.editor.editHeader([&](std::span<unsigned char> header) {
        binary::writeInt32(header, layout::kMoney, 1);
        binary::writeInt32(header, directory, 1000);
    }));
    EXPECT_EQ(e.editor.save().headerInt(layout::kMoney), 1);
    EXPECT_EQ(e.editor.save().TableCount(layout::kItemTable), 4);
    EXPECT_FALSE(e.editor.setHeaderWord(directory, 1000));
}

TEST(Editor, WithoutASaveNothingIsEditedOrTold) {
    Editor e;
    e.editor.setGoodsQuantity(0, 3);
    EXPECT_EQ(e.editor.addItem(sword(0)), 0);
    EXPECT_FALSE(e.editor.addSoul({1, 1}));
    e.editor.removeSouls({0});
    EXPECT_EQ(e.editor.storeHeaderWords(std::vector<unsigned char>(64, 1)), 0);
    EXPECT_FALSE(e.editor.setHeaderWord(layout::kMoney, 1));
    EXPECT_TRUE(e.told.empty());
    EXPECT_EQ(e.editor.state().catalogueRef, &e.editor.catalogue()) << "reachable from the start";
}

}  // namespace
