// SPDX-License-Identifier: GPL-3.0-or-later
// crvn-fuzz-seeds FOLDER: writes the fuzz targets' seed corpora, made from the
// test builder, the demo saves and the shipped lists beside the program:
//   FOLDER/save/   save images for the save pipeline
//   FOLDER/lists/  control byte and five lists for the data-list target
//   FOLDER/cli/    selector byte and an argument for the tool's value parsing
//   FOLDER/run/    a command, its arguments and a save for the tool's runner

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "catalogue/catalogue_kind.h"
#include "catalogue/game_catalogue.h"
#include "catalogue/list_files.h"
#include "catalogue/program_folder.h"
#include "fuzz/list_input.h"
#include "fuzz/run_input.h"
#include "save/save_layout.h"
#include "support/save_builder.h"
#include "tools/demo_save/demo_save_maker.h"

namespace fs = std::filesystem;

namespace {

// Opens with truncation so a rerun replaces the old file whole. The result is the stream's state
// after the write, so it is false when the file could not be opened or the bytes did not all go
// out.
bool put(const fs::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, which then
// becomes an empty list in the input.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A list's first n lines: enough of each shipped list to show its shape, small
// enough that a run loads a whole catalogue quickly.
std::string firstLines(const std::string& text, int n) {
    // Walks past n line feeds and stops just after the last one. For "a\nb\nc" with n = 2, the
    // finds land at 1 and 3, so at ends at 4 and the cut is "a\nb\n"; n = 0 gives an empty string.
    std::size_t at = 0;
    for (int i = 0; i < n && at != std::string::npos; ++i) {
        at = text.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    // With fewer than n line feeds the search runs out and the whole text is kept.
    return at == std::string::npos ? text : text.substr(0, at);
}

// The first stackable and the first equipment id of a variant's shipped items.
struct Kinds {
    int goods = 1;
    int equipment = 2;
};

// Loads the variant's lists with script 0 and keeps the first item of each kind in list order; if
// either kind never shows up, its default of 1 or 2 stays.
Kinds kindsOf(int variant) {
    GameCatalogue catalogue;
    catalogue.load(variant, 0);
    Kinds kinds;
    bool haveGoods = false, haveEquipment = false;
    for (int r = 0; r < catalogue.count(kKindItem); ++r) {
        const ItemData& item = catalogue.item(r);
        if (isStackableCategory(item.category) && !haveGoods) {
            kinds.goods = item.id;
            haveGoods = true;
        } else if (!isStackableCategory(item.category) && !haveEquipment) {
            kinds.equipment = item.id;
            haveEquipment = true;
        }
    }
    return kinds;
}

std::vector<std::vector<unsigned char>> builtSaves() {
    std::vector<std::vector<unsigned char>> saves;
    // Four images per variant, so eight in all, written as built-0 to built-7: a bare one, one
    // filled through every builder step, one with noise and trailing words, and one with a full
    // bag. The item ids come from kindsOf so the units and bag slots name items the catalogue
    // knows.
    for (const int variant : {layout::kHalvet, layout::kOstrel}) {
        const Kinds kinds = kindsOf(variant);
        const std::int32_t probe = variant == layout::kOstrel ? 150 : 20;
        saves.push_back(SaveBuilder(variant).probe(probe).build());
        saves.push_back(SaveBuilder(variant)
                            .probe(probe)
                            .skills({{80, 3, 10}, {81, 1, 0}, {150, 2, 2}})
                            .equipSkills({{1, 2, 30}, {2, 1, 5}})
                            .companion(0, 1)
                            .unit(40, kinds.equipment)
                            .unit(41, kinds.goods)
                            .unit(42, kinds.goods)
                            .bagSlot(0, {40, kinds.equipment, 1})
                            .bagSlot(1, {kinds.goods, -1, 2})
                            .soul({3, 7})
                            .soul({5, 1})
                            .table0(3)
                            .table2(2)
                            .trailing({1, 2, 3, 4, 5, 6, 7, 8})
                            .build());
        saves.push_back(SaveBuilder(variant).noise(7).probe(probe).tailWords({1, 2, 3}).build());
        saves.push_back(SaveBuilder(variant).probe(probe).fullBag(kinds.goods).build());
    }
    return saves;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: crvn-fuzz-seeds FOLDER\n");
        return 2;
    }
    const fs::path folder = fs::absolute(argv[1]);
    const std::string programDir = programFolder();
    fs::create_directories(folder / "save");
    fs::create_directories(folder / "lists");
    fs::create_directories(folder / "cli");
    fs::create_directories(folder / "run");

    int n = 0;
    bool ok = true;
    // put is called before ok is tested, so every later file is still written after one write
    // fails; with ok on the left the && would skip the rest.
    for (const auto& image : builtSaves()) {
        ok = put(folder / "save" / ("built-" + std::to_string(n++) + ".sav"), image) && ok;
    }
    for (const int variant : {layout::kHalvet, layout::kOstrel}) {
        const std::vector<unsigned char> demo = makeDemoSave(variant, programDir);
        // A variant with no demo save stops the run at once with status 1, before any list, cli or
        // run seed is written.
        if (demo.empty()) {
            std::fprintf(stderr, "crvn-fuzz-seeds: no demo save for variant %d\n", variant);
            return 1;
        }
        ok = put(folder / "save" / ("demo-" + std::to_string(variant) + ".sav"), demo) && ok;
    }

    // The shipped lists of every variant and script, and a few small ones.
    for (const int variant : {0, 1}) {
        for (const int script : {0, 1}) {
            // The leading control byte carries the script in bit 0 and the variant in bit 1, plus
            // 16 shifted two places; variant 1 with script 1 gives 1 | 2 | 64 = 67.
            std::string input(1, static_cast<char>(script | variant << 1 | 16 << 2));
            for (std::size_t i = 0; i < list_files::kLoadOrder.size(); ++i) {
                // The separator goes between lists only, never after the last, so splitLists gets
                // back one piece per list in load order.
                if (i > 0) input += fuzz_input::kListSeparator;
                const std::string list =
                    list_files::listPath(programDir, variant, script, list_files::kLoadOrder[i]);
                input += firstLines(slurp(list), 25);
            }
            ok = put(folder / "lists" /
                         ("shipped-" + std::to_string(variant) + std::to_string(script) + ".txt"),
                     std::vector<unsigned char>(input.begin(), input.end())) &&
                 ok;
        }
    }
    // Held as a std::string so it can be joined to the other pieces with +.
    const std::string sep(fuzz_input::kListSeparator);
    // The first input has five lists with a CR LF line end and a repeated id. The second has a
    // separator only once, so it splits into two lists, the second a single line of 1100
    // characters.
    const std::string small[] = {
        std::string("\x41") + "1 \xb9\xed 2 3 4 5 6 /soul\n" + sep +
            "7 Sword x 1.5 y 3 z 4\r\n7 Again\n" + sep + "80 1 Fire 2\n" + sep + "1 0 Guard\n" +
            sep + "0 5 Plus\n5 5 Other\n",
        std::string("\x02") + "   \t\n/only a comment\n" + sep + std::string(1100, 'x') + "\n",
    };
    // n goes on from the save images, so after built-0 to built-7 these are small-8 and small-9,
    // the arguments arg-10 to arg-18 and the runs run-19 to run-36.
    for (const std::string& input : small) {
        ok = put(folder / "lists" / ("small-" + std::to_string(n++) + ".txt"),
                 std::vector<unsigned char>(input.begin(), input.end())) &&
             ok;
    }
    // Argument texts at both ends of a 32-bit int, one with a plus sign and leading zeros, a
    // key=value pair and one with no key, a colon triple and a pair, a word, and a number too
    // large for an int.
    const std::string arguments[] = {
        std::string("\x00") + "-2147483648", std::string("\x00") + "+0002147483647",
        std::string("\x01") + "gold=100",    std::string("\x01") + "=5",
        std::string("\x08") + "24",          std::string("\x03") + "1:-20:300",
        std::string("\x03") + "1:2",         std::string("\x04") + "hardest",
        std::string("\x05") + "99999999999",
    };
    for (const std::string& input : arguments) {
        ok = put(folder / "cli" / ("arg-" + std::to_string(n++) + ".txt"),
                 std::vector<unsigned char>(input.begin(), input.end())) &&
             ok;
    }
    // Each command of the tool on each demo save, with and without a backup or -o.
    for (const int variant : {layout::kHalvet, layout::kOstrel}) {
        // The goods and equipment ids are looked up again so the count and add-item runs name
        // items that exist in this variant's lists.
        const Kinds kinds = kindsOf(variant);
        const std::vector<unsigned char> demo = makeDemoSave(variant, programDir);
        struct Run {
            std::uint8_t control;
            std::string text;
        };
        // The control byte picks the command as run_input::commandOf does: 6 | kNoBackup is 14,
        // and 14 % 8 = 6 gives souls with --no-backup, while 3 | kToOutput is 19, which gives set
        // written with -o.
        const Run runs[] = {
            {0, ""},
            {1, "--json"},
            {2, ""},
            {3, "money=5\nlevel=-3\ndifficulty=hard"},
            {4, std::to_string(kinds.goods) + "=4"},
            {5, std::to_string(kinds.equipment) + "\n--attr\n0:1:5"},
            {6, "add\n3\n7"},
            {6 | run_input::kNoBackup, "del\n0"},
            {3 | run_input::kToOutput, "money=9"},
        };
        for (const auto& [control, text] : runs) {
            // The header is the control byte and the text's length in one byte, then the text and
            // the demo save, the layout run_input describes.
            std::vector<unsigned char> input{control, static_cast<unsigned char>(text.size())};
            input.insert(input.end(), text.begin(), text.end());
            input.insert(input.end(), demo.begin(), demo.end());
            ok = put(folder / "run" / ("run-" + std::to_string(n++) + ".bin"), input) && ok;
        }
    }
    // Only here, after every write has been tried, is a failed write reported, with status 1.
    if (!ok) {
        std::fprintf(stderr, "crvn-fuzz-seeds: cannot write into %s\n", folder.c_str());
        return 1;
    }
    std::printf("%s\n", folder.c_str());
    return 0;
}
