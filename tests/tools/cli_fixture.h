// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "save/save_layout.h"
#include "support/file_helpers.h"
#include "support/save_builder.h"
#include "support/temp_data_root.h"
#include "tools/cli/cli_app.h"

// What one run of the tool printed and answered.
struct CliRun {
    int code = -1;
    std::string out;
    std::string err;
};

// Small lists of both variants with ASCII names (the same bytes in every code
// page), a folder for saves, and runs of the tool against both.
class CliFixture : public ::testing::Test {
  protected:
    CliFixture() {
        for (int variant : {0, 1}) {
            root_.writeList(variant, 0, "ItemDataList.dat",
                            "1 Potion x 0 x 0 x 0\n2 Ore x 0 x 0 x 12\n6 Herb x 0 x 0 x 0\n"
                            "40 Sword x 0 x 0 x 4\n41 Robe x 0 x 0 x 1\n3 Rice x 0 x 0 x 5\n"
                            "1000 Elixir x 0 x 0 x 0\n");
            root_.writeList(variant, 0, "SoulDataList.dat",
                            "101 BladeSoul 1 2 3 0 1 x\n102 SwordSoul 1 2 3 1 1 x\n");
            root_.writeList(variant, 0, "SkillDataList.dat",
                            "80 10 Fist 50 x 1 0\n81 10 Blade 30 x 1 0\n");
            root_.writeList(variant, 0, "EquipSkillDataList.dat",
                            "1 100 Smithing 650 x 5 0\n2 100 Herbalism 650 x 5 0\n");
            root_.writeList(variant, 0, "ItemSkillDataList.txt",
                            "0 1 Str+ x\n0 2 Body+ x\n2 5 Lvl x\n");
        }
    }

    // The known save: goods of kinds 1 (three units) and 2 (one), a sword with a
    // soul and two attributes, two souls, three skills (one hidden), one equip skill.
    static SaveBuilder knownSave(int variant = layout::kHalvet) {
        CItem sword = CItem::fresh(5, 40);
        sword.soulId = 101;
        sword.slotCount = 2;
        sword.attrSlots[0] = {0, 1, 7, 0, 0};
        sword.attrSlots[1] = {2, 5, 3, 0, 0};
        SaveBuilder builder(variant);
        builder.headerInt(layout::kDifficulty, 1)
            .headerInt(layout::kPartyLevel, 12)
            .headerInt(layout::kMoney, 5000)
            .companion(1, 25)
            .skills({{80, 3, 10}, {150, 1, 1}, {81, 2, 5}})
            .equipSkills({{1, 5, 650}})
            .table0(2)
            .table2(1)
            .unit(1, 1)
            .unit(2, 1)
            .unit(3, 1)
            .unit(4, 2)
            .item(sword)
            .itemRef({40, 5})
            .bagSlot(0, {1, -1, 3})
            .bagSlot(1, {2, -1, 1})
            .bagSlot(2, {40, 5, 1})
            .soul({101, 2})
            .soul({102, 1})
            .trailing({1, 2, 3});
        return builder;
    }

    // Writes an image into the folder; its full path.
    std::string saveFile(const std::string& name, const std::vector<unsigned char>& image) const {
        const std::string path = folder(name);
        writeBytes(path, image);
        return path;
    }
    std::string folder(const std::string& name) const { return root_.path() + "/" + name; }

    // crvn-cli with the arguments, reading the fixture's lists.
    CliRun run(std::vector<std::string> args) const {
        args.insert(args.begin(), {"crvn-cli", "--data", root_.path()});
        return runPlain(args);
    }
    // The same with standard input holding input.
    CliRun runWithInput(std::vector<std::string> args, const std::string& input) const {
        args.insert(args.begin(), {"crvn-cli", "--data", root_.path()});
        return runPlain(args, input);
    }
    static CliRun runPlain(const std::vector<std::string>& args, const std::string& input = {}) {
        std::istringstream in(input);
        std::ostringstream out, err;
        CliRun result;
        result.code = runCli(args, in, out, err);
        result.out = out.str();
        result.err = err.str();
        return result;
    }

    const TempDataRoot& root() const { return root_; }

  private:
    TempDataRoot root_;
};

// Lines of a text, without their line ends.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}
