// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/game_catalogue.h"
#include "catalogue/program_folder.h"
#include "save/save_file.h"
#include "support/temp_data_root.h"
#include "tools/demo_save/demo_save_cli.h"
#include "tools/demo_save/demo_save_maker.h"

namespace {

using Image = std::vector<unsigned char>;

// Small lists of both variants: goods, equipment, souls, skills, attributes.
void writeLists(const TempDataRoot& root) {
    // The same five lists go to both variants, so one data root lets makeDemoSave build either
    // variant and the catalogue below resolve its ids.
    for (int variant : {0, 1}) {
        // The checks in expectConsistent demand at least two owned goods and at least three pieces
        // of equipment, so these rows must be enough for the maker to produce both.
        root.writeList(variant, 0, "ItemDataList.dat",
                       "1 药 x 0 x 0 x 0\n2 矿 x 0 x 0 x 12\n3 饭 x 0 x 0 x 5\n"
                       "40 剑 x 0 x 0 x 4\n41 衣 x 0 x 0 x 1\n42 鞋 x 0 x 0 x 3\n"
                       "50 信 x 0 x 0 x 9\n6 草 x 0 x 0 x 0\n");
        // Each soul the made save holds must be a row of this list, since table 4 is checked
        // against the catalogue by soulId.
        root.writeList(variant, 0, "SoulDataList.dat",
                       "101 刀魂 1 2 3 0 1 x\n102 剑魂 1 2 3 1 1 x\n");
        // Every learned skill id in the header is looked up with rowOf under kKindSkill, so the
        // maker may only use ids from these rows.
        root.writeList(variant, 0, "SkillDataList.dat", "80 10 拳 50 x 1 0\n81 10 刀 30 x 1 0\n");
        // At least one equipment skill must come out of this list, and its entries are the only
        // ones the count check will accept.
        root.writeList(variant, 0, "EquipSkillDataList.dat", "1 100 刀法 650 x 5 0\n");
        // Attribute entries that equipment slots may carry; each slot the maker writes is found by
        // rowOf under kKindItemSkill plus the slot's group.
        root.writeList(variant, 0, "ItemSkillDataList.txt",
                       "0 1 力量+ 点\n0 2 体质+ 点\n2 5 级 x\n");
    }
}

// Parses an image the way the editor opens one and checks that its three
// records of what the party owns agree.
void expectConsistent(const Image& image, int variant, const std::string& dataRoot) {
    // The catalogue reads the same data root the save was made from, so every id the maker chose
    // should have a row here.
    GameCatalogue catalogue;
    catalogue.setDataRoot(dataRoot);
    SaveFile save(&catalogue);
    // ParseSave reports success as 1; ASSERT stops this helper, because nothing below means
    // anything for a save that did not parse.
    ASSERT_EQ(save.ParseSave(image), 1);
    EXPECT_EQ(save.variant(), variant);
    // Joining the parsed save must give back the image byte for byte, so the maker writes nothing
    // the parser would drop or change.
    EXPECT_EQ(save.JoinSave(), image);

    // Table 1 holds the CItem records; emplace returns false in second for an id already seen,
    // which flags a duplicate.
    std::map<std::int32_t, CItem> byId;
    for (int r = 0; r < save.TableCount(1); ++r) {
        const CItem item = save.itemAt(r);
        EXPECT_TRUE(byId.emplace(item.id, item).second) << "id " << item.id << " twice";
    }
    // Table 3 holds one ItemRef per CItem, so the two counts must agree before refs are matched to
    // items.
    ASSERT_EQ(save.TableCount(3), save.TableCount(1));
    // Counts refs per kind, so the goods check below can compare each listed quantity with the
    // number of items behind it.
    std::map<std::int32_t, int> refsPerKind;
    for (int r = 0; r < save.TableCount(3); ++r) {
        const ItemRef ref = save.itemRefAt(r);
        const auto item = byId.find(ref.itemId);
        // Every ref must name an existing CItem of the same kind; a dangling id ends the check.
        ASSERT_NE(item, byId.end()) << "ItemRef without CItem: " << ref.itemId;
        EXPECT_EQ(item->second.kind, ref.kind);
        ++refsPerKind[ref.kind];
    }

    // Goods: one bag slot per owned kind holding the quantity.
    int ownedGoods = 0;
    // Each itemList entry pairs a kind (x) with a quantity (y); for example, three refs of kind 2
    // require y to be 3.
    for (int i = 0; i < save.itemList().size(); ++i) {
        const ItemCount& count = save.itemList().ListAt(i);
        EXPECT_EQ(count.y, refsPerKind[count.x]);
        int inBag = 0;
        // Scans every bag slot for this kind; goods slots carry the quantity and itemId -1, unlike
        // equipment slots, which name their CItem.
        for (int slot = 0; slot < layout::kBagSlots; ++slot) {
            const BagSlot b = save.bagSlot(slot);
            if (b.kind != count.x) continue;
            ++inBag;
            EXPECT_EQ(b.count, count.y);
            EXPECT_EQ(b.itemId, -1);
        }
        // An owned kind must sit in exactly one slot, and a kind with quantity 0 in none.
        EXPECT_EQ(inBag, count.y > 0 ? 1 : 0) << count.x;
        ownedGoods += count.y > 0;
    }
    EXPECT_GE(ownedGoods, 2);

    // Equipment: each piece in the bag once, some with a soul and several slots.
    const SEquipItemList& equip = save.equipList();
    // At least three pieces are needed for the soul and slot checks below to have something to
    // count.
    ASSERT_GE(equip.size(), 3);
    int withSoul = 0, withSlots = 0;
    for (int i = 0; i < equip.size(); ++i) {
        const CItem item = equip.ListAt(i).get();
        int inBag = 0;
        for (int slot = 0; slot < layout::kBagSlots; ++slot)
            inBag += save.bagSlot(slot) == BagSlot{item.kind, item.id, 1};
        EXPECT_EQ(inBag, 1) << item.id;
        withSoul += item.soulId != kNoSoul;
        withSlots += item.slotCount >= 2;
        // slotCount is bounded before attrSlots is indexed; each used slot's group and code must
        // be a catalogue row.
        ASSERT_LE(item.slotCount, kAttributeSlots);
        for (int k = 0; k < item.slotCount; ++k) {
            const AttributeSlot& a = item.attrSlots[static_cast<std::size_t>(k)];
            EXPECT_GE(catalogue.rowOf(kKindItemSkill + a.attrGroup, a.attrCode), 0);
        }
    }
    EXPECT_GE(withSoul, 1);
    EXPECT_GE(withSlots, 1);

    // Header offsets for the skill tables depend on shifts measured from this save, so they are
    // taken from the parsed save, not assumed.
    const layout::Shifts s = save.shifts();
    const std::int32_t skills = save.headerInt(layout::skillCountOffset(s)).value();
    EXPECT_GE(skills, 1);
    // The learned-skill count must fit the variant's table size, and entries are numbered from 1
    // up to that count.
    EXPECT_LE(skills, layout::maxSkills(variant));
    for (int n = 1; n <= skills; ++n) {
        EXPECT_GE(catalogue.rowOf(kKindSkill, save.headerInt(layout::skillIdOffset(s, n)).value()),
                  0);
        EXPECT_GT(save.headerInt(layout::skillLevelOffset(s, n)).value(), 0);
    }
    const std::int32_t equipSkills = save.headerInt(layout::equipSkillCountOffset(s)).value();
    EXPECT_GE(equipSkills, 1);
    // The entry after the last equipment skill holds id -1, which marks the end of the used
    // entries.
    EXPECT_EQ(save.headerInt(layout::equipSkillIdOffset(s, equipSkills + 1)), -1);
    EXPECT_GE(save.TableCount(4), 1);
    for (int r = 0; r < save.TableCount(4); ++r)
        EXPECT_GE(catalogue.rowOf(kKindSoul, save.soulAt(r).soulId), 0);
    // The first companion word must be filled in; its offset differs between variants.
    EXPECT_NE(save.headerInt(layout::companionOffset(variant, 1)), 0);
}

// Covers both variants from the small lists; SCOPED_TRACE tags each failure with the variant.
TEST(DemoSave, SmallListsGiveConsistentSavesOfBothVariants) {
    TempDataRoot root;
    writeLists(root);
    for (int variant : {0, 1}) {
        SCOPED_TRACE(variant);
        const Image image = makeDemoSave(variant, root.path());
        ASSERT_FALSE(image.empty());
        expectConsistent(image, variant, root.path());
    }
}

// Uses the lists laid out under the program folder in hlvt_data instead of the temporary ones.
TEST(DemoSave, ShippedListsGiveConsistentSaves) {
    const std::string shipped = programFolder();
    ASSERT_TRUE(std::filesystem::exists(shipped + "/hlvt_data"))
        << "data lists are built beside the tests";
    for (int variant : {0, 1}) {
        SCOPED_TRACE(variant);
        const Image image = makeDemoSave(variant, shipped);
        ASSERT_FALSE(image.empty());
        expectConsistent(image, variant, shipped);
    }
}

// Writing both files must give exactly what makeDemoSave returns for each variant, so the files
// are built the same way each time.
TEST(DemoSave, WritesBothFilesIntoTheFolder) {
    TempDataRoot root;
    writeLists(root);
    ASSERT_TRUE(writeDemoSaves(root.path(), root.path()));
    for (const auto& [variant, name] :
         {std::pair{0, kDemoHalvetFile}, std::pair{1, kDemoOstrelFile}}) {
        std::ifstream in(root.path() + "/" + name, std::ios::binary);
        const Image written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(written, makeDemoSave(variant, root.path())) << name;
    }
    std::string error;
    // A path below /dev/null cannot be a folder, so the write fails and the error text says
    // "cannot write".
    EXPECT_FALSE(writeDemoSaves("/dev/null/x", root.path(), &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
    TempDataRoot empty;
    // An empty root has no lists to build from; the call fails and nothing is written into its
    // hlvt_data folder.
    EXPECT_FALSE(writeDemoSaves(empty.path(), empty.path(), &error));
    EXPECT_TRUE(std::filesystem::is_empty(empty.path() + "/hlvt_data"));
}

// Both missing levels, new and saves, are created before the two files are written.
TEST(DemoSave, MakesAMissingFolderWithItsParents) {
    TempDataRoot root;
    writeLists(root);
    const std::string folder = root.path() + "/new/saves";
    ASSERT_TRUE(writeDemoSaves(folder, root.path()));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/" + kDemoHalvetFile));
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/" + kDemoOstrelFile));
}

TEST(DemoSave, HelpAndWrongArgumentsWriteNothing) {
    TempDataRoot here;
    // Counts every entry under the temporary root recursively, so any file or folder a run creates
    // changes the number.
    const auto entries = [&here] {
        return std::distance(std::filesystem::recursive_directory_iterator(here.path()),
                             std::filesystem::recursive_directory_iterator());
    };
    const auto before = entries();
    const auto previous = std::filesystem::current_path();
    // The runs happen with the temporary root as the current folder, so anything written relative
    // to it is counted.
    std::filesystem::current_path(here.path());
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* out;  // a piece of what is printed there
        const char* err;
    };
    // Help and version exit 0 with text on out; an extra argument, an unknown option or two
    // folders exit 2 with the usage line on err.
    for (const Case& c : {Case{{"--help"}, 0, "Exit codes: 0 done, 1", ""},
                          Case{{"-h"}, 0, "usage: crvn-demo-save [FOLDER]", ""},
                          Case{{"--version"}, 0, "crvn-demo-save 1.", ""},
                          Case{{"--version", "x"}, 2, "", "usage: crvn-demo-save [FOLDER]"},
                          Case{{"--frobnicate"}, 2, "", "usage: crvn-demo-save [FOLDER]"},
                          Case{{"a", "b"}, 2, "", "usage: crvn-demo-save [FOLDER]"}}) {
        SCOPED_TRACE(c.args.front());
        // The program name goes first, as argv[0] would.
        std::vector<std::string> args{"crvn-demo-save"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::ostringstream out, err;
        EXPECT_EQ(runDemoSave(args, out, err), c.code);
        // An empty piece is found in any text, so "" means that stream is not checked for content
        // here.
        EXPECT_NE(out.str().find(c.out), std::string::npos) << out.str();
        EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
        if (c.code == 0) {
            EXPECT_EQ(err.str(), "");
        }
    }
    // The previous current folder is restored before the count is taken.
    std::filesystem::current_path(previous);
    EXPECT_EQ(entries(), before) << "nothing is written for help or a wrong argument";
}

}  // namespace
