// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/entry_text.h"

#include <gtest/gtest.h>

#include <string>

#include "catalogue/game_catalogue.h"
#include "support/case_printer.h"
#include "support/temp_data_root.h"

namespace {

using case_printer::PrintTo;

// Expected text for the same kind and value once the simplified set (script 0) is loaded and once
// the traditional one (script 1) is.
struct EntryCase {
    const char* name;
    int kind;
    int value;
    std::string simplified;
    std::string traditional;
};

// A small Halvet set in both scripts; the traditional lists hold the same ids.
class EntryTexts : public ::testing::TestWithParam<EntryCase> {
  protected:
    // Writes the five lists of variant 0 for one script. Script 0 and any other script get
    // different bytes under the same ids, so the decoded names differ between scripts. Skills run
    // from 0 to 700 so that row 700 exists, and the item-skill list repeats type 2, id 5 to check
    // which row wins.
    static void writeLists(const TempDataRoot& root, int script) {
        const bool big5 = script != 0;
        root.writeList(0, script, "ItemDataList.dat",
                       big5 ? "9 first\n7 \xBC\x43\n" : "9 first\n7 \xBD\xA3\n");
        root.writeList(0, script, "SoulDataList.dat",
                       big5 ? "3 \xA4\xF5\xBB\xEE\n" : "3 \xBB\xF0\xBB\xEA\n");
        std::string skills;
        for (int id = 0; id <= 700; ++id)
            skills += std::to_string(id) + " 0 skill" + std::to_string(id) + "\n";
        root.writeList(0, script, "SkillDataList.dat", skills);
        root.writeList(0, script, "EquipSkillDataList.dat", "7 0 guard\n");
        root.writeList(0, script, "ItemSkillDataList.txt",
                       "2 5 older\n2 5 newer\n5 1 five\n0 0 zero\n");
    }
};

// Both sets are on disk, and each load switches which one entryText reads from.
TEST_P(EntryTexts, NameOrFallback) {
    const EntryCase& c = GetParam();
    TempDataRoot root;
    writeLists(root, 0);
    writeLists(root, 1);
    GameCatalogue catalogue;
    catalogue.setDataRoot(root.path());

    catalogue.load(0, 0);
    EXPECT_EQ(entryText(catalogue, c.kind, c.value), c.simplified);

    catalogue.load(0, 1);
    EXPECT_EQ(entryText(catalogue, c.kind, c.value), c.traditional);
}

// Packs an attribute type above an id: key(2, 5) = 2·65536 + 5 = 131077, and key(7, 3) = 458755,
// the number the AttributeTypeAboveFive case expects.
constexpr int key(int type, int id) { return type * 65536 + id; }

// Kinds 1 to 4 look ids up in the item, soul, skill and equip-skill lists. An absent id, or a kind
// without a list, gives the fallback text with the value; a kind of 20 or more gives it with kind
// and value; an equip skill that is found still gives the typed fallback. Kinds from 10 take an
// attribute key whose type is added to the kind, so kind 15 with key(0, 1) finds the type 5, id 1
// row. Type 99 gives the empty-slot text, and type 7 gives the fallback with the whole key.
INSTANTIATE_TEST_SUITE_P(
    References, EntryTexts,
    ::testing::Values(EntryCase{"ItemName", 1, 7, "剑", "劍"},
                      EntryCase{"FirstRowItem", 1, 9, "first", "first"},
                      EntryCase{"UnknownItem", 1, 8, "未知8", "未知8"},
                      EntryCase{"ItemOutsideMap", 1, 3000, "未知3000", "未知3000"},
                      EntryCase{"NegativeItem", 1, -4, "未知-4", "未知-4"},
                      EntryCase{"SoulName", 2, 3, "火魂", "火魂"},
                      EntryCase{"SkillInRow700", 3, 700, "skill700", "skill700"},
                      EntryCase{"EquipSkillHasNoName", 4, 7, "未知类型4,7", "未知類型4,7"},
                      EntryCase{"UnknownEquipSkill", 4, 8, "未知8", "未知8"},
                      EntryCase{"KindWithoutMap", 5, 1, "未知1", "未知1"},
                      EntryCase{"KindTwentyOrMore", 25, 1, "未知25,1", "未知25,1"},
                      EntryCase{"AttributeLaterRowWins", 10, key(2, 5), "newer", "newer"},
                      EntryCase{"AttributeTypeZero", 10, key(0, 0), "zero", "zero"},
                      EntryCase{"EmptySlot", 10, key(99, 4), "空属性槽", "空屬性槽"},
                      EntryCase{"AttributeTypeAboveFive", 10, key(7, 3), "未知458755",
                                "未知458755"},
                      EntryCase{"AttributeIdPastMap", 10, key(3, 1200), "未知1200", "未知1200"},
                      EntryCase{"AttributeIdAbsent", 10, key(5, 2), "未知2", "未知2"},
                      EntryCase{"NegativeAttributeKey", 10, -5, "未知-5", "未知-5"},
                      // Kind 15 with type 5 lands on kind 20, past the item-skill kinds.
                      EntryCase{"AttributeTypeBeyondKinds", 15, key(5, 1), "未知20,1", "未知20,1"},
                      EntryCase{"ItemSkillKindDirect", 15, key(0, 1), "five", "five"}),
    [](const auto& info) { return std::string(info.param.name); });

// Loading variant 1 replaces variant 0's table, so id 7 falls back to the fallback text and id 8
// is found.
TEST(EntryText, FollowsAReloadOfTheLists) {
    TempDataRoot root;
    root.writeList(0, 0, "ItemDataList.dat", "7 old\n");
    root.writeList(1, 0, "ItemDataList.dat", "8 new\n");
    GameCatalogue catalogue;
    catalogue.setDataRoot(root.path());
    catalogue.load(0, 0);
    EXPECT_EQ(entryText(catalogue, 1, 7), "old");
    catalogue.load(1, 0);
    EXPECT_EQ(entryText(catalogue, 1, 7), "未知7");
    EXPECT_EQ(entryText(catalogue, 1, 8), "new");
}

// Adding type 5 to the largest int would overflow. The fallback instead shows the kind unchanged
// with id 1, from a catalogue that was never loaded.
TEST(EntryText, HugeKindDoesNotOverflow) {
    const GameCatalogue catalogue;
    EXPECT_EQ(entryText(catalogue, 2147483647, key(5, 1)), "未知2147483647,1");
}

}  // namespace
