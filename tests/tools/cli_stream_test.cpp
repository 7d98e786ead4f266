// SPDX-License-Identifier: GPL-3.0-or-later
// dump and diff read the save piece by piece; the window's review reads both saves
// whole. Both must say the same, byte for byte, of every save: the whole-save
// document is the reference here.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "edit/save_diff.h"
#include "edit/save_dump.h"
#include "save/save_stream.h"
#include "support/case_printer.h"
#include "tools/cli/cli_exit.h"
#include "tools/cli/cli_session.h"
#include "tools/cli/diff_text.h"
#include "tools/cli_fixture.h"

namespace {

using case_printer::PrintTo;

// Records of table 1 in one piece of the stream: a save with more spans pieces.
constexpr int kItemsPerPiece = static_cast<int>(SaveStream::kPieceBytes / sizeof(CItem));

// The fixture's kinds: goods 1, 2, 3, 6; equipment 40, 41; 1000 lies past the
// count table; 7 and 77 are unknown (equipment).
constexpr std::int32_t kKinds[] = {1, 2, 3, 6, 40, 41, 1000, 7, 77, -1};

struct Item {
    std::int32_t id;
    std::int32_t kind;
    std::int32_t slotCount = 0;
    std::int32_t soulId = kNoSoul;
    std::int32_t attribute = 0;  // the first slot's value
};

// A save as lists of records, so that two of them can differ record by record.
struct Model {
    int variant = layout::kHalvet;
    std::int32_t money = 5000;
    std::vector<Item> items;
    std::vector<ItemRef> refs;
    std::vector<SoulEntry> souls;
    int table0 = 2;
    int table2 = 1;
    std::uint32_t table0Seed = 1;
    std::vector<unsigned char> trailing{1, 2, 3};
    std::vector<BagSlot> bag;

    SaveBuilder builder() const {
        SaveBuilder builder(variant);
        builder.headerInt(layout::kMoney, money)
            .skills({{80, 3, 10}, {81, 2, 5}})
            .equipSkills({{1, 5, 650}})
            .table0(table0, table0Seed)
            .table2(table2)
            .trailing(trailing);
        for (const Item& item : items) {
            CItem record = CItem::fresh(item.id, item.kind);
            record.slotCount = item.slotCount;
            record.soulId = item.soulId;
            record.attrSlots[0] = {0, 1, item.attribute, 0, 0};
            builder.item(record);
        }
        for (const ItemRef& ref : refs) builder.itemRef(ref);
        for (const SoulEntry& soul : souls) builder.soul(soul);
        for (std::size_t slot = 0; slot < bag.size(); ++slot)
            builder.bagSlot(static_cast<int>(slot), bag[slot]);
        return builder;
    }
};

Model randomModel(std::mt19937& random, int items) {
    Model model;
    model.variant = static_cast<int>(random() % 2);
    const auto pick = [&](auto& list) { return list[random() % std::size(list)]; };
    for (int i = 0; i < items; ++i) {
        // Now and then an id given before: a damaged save holds one id twice.
        const std::int32_t id =
            i > 0 && random() % 8 == 0 ? 1 + static_cast<std::int32_t>(random() % i) : i + 1;
        Item item{id, pick(kKinds), static_cast<std::int32_t>(random() % 4) - 1,
                  random() % 3 == 0 ? 101 : kNoSoul, static_cast<std::int32_t>(random() % 9)};
        model.items.push_back(item);
        model.refs.push_back({item.kind, item.id});
    }
    for (int s = 0; s < static_cast<int>(random() % 5); ++s)
        model.souls.push_back({random() % 2 == 0 ? 101 : 102, static_cast<std::int32_t>(s)});
    model.bag = {{1, -1, 3}, {40, 2, 1}};
    return model;
}

// Edits of the kinds an edited copy shows, and of the kinds a damaged one does:
// items moved, removed, repeated, renumbered, changed; souls, tables and the
// trailing block of other lengths.
void randomEdits(Model& model, std::mt19937& random) {
    const int edits = 1 + static_cast<int>(random() % 5);
    for (int e = 0; e < edits; ++e) {
        auto& items = model.items;
        const std::size_t n = items.size();
        const std::size_t at = n > 0 ? random() % n : 0;
        switch (random() % 11) {
            case 0:
                if (n > 0) items.erase(items.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            case 1:
                if (n > 0)
                    items.insert(items.begin() + static_cast<std::ptrdiff_t>(random() % n),
                                 items[at]);
                break;
            case 2:
                if (n > 1) std::swap(items[at], items[random() % n]);
                break;
            case 3:
                if (n > 0) items[at].id = static_cast<std::int32_t>(random() % (n + 5)) - 2;
                break;
            case 4:
                if (n > 0) items[at].kind = kKinds[random() % std::size(kKinds)];
                break;
            case 5:
                if (n > 0) items[at].attribute += 1 + static_cast<std::int32_t>(random() % 3);
                break;
            case 6:
                if (n > 2) {
                    // A run of items moved elsewhere: many out of step at once.
                    const std::size_t length = 1 + random() % std::min<std::size_t>(n - at, 40);
                    std::vector<Item> run(items.begin() + static_cast<std::ptrdiff_t>(at),
                                          items.begin() + static_cast<std::ptrdiff_t>(at + length));
                    items.erase(items.begin() + static_cast<std::ptrdiff_t>(at),
                                items.begin() + static_cast<std::ptrdiff_t>(at + length));
                    const std::size_t to = items.empty() ? 0 : random() % items.size();
                    items.insert(items.begin() + static_cast<std::ptrdiff_t>(to), run.begin(),
                                 run.end());
                }
                break;
            case 7:
                if (!model.refs.empty() && random() % 2 == 0) {
                    model.refs.pop_back();
                } else {
                    model.refs.push_back({2, -1});
                }
                break;
            case 8:
                if (!model.souls.empty() && random() % 2 == 0) {
                    model.souls.pop_back();
                } else if (!model.souls.empty()) {
                    model.souls[random() % model.souls.size()].soulValue += 1;
                } else {
                    model.souls.push_back({102, 4});
                }
                break;
            case 9:
                model.table0 += static_cast<int>(random() % 3);
                model.table0Seed += random() % 2;
                model.trailing.resize(random() % 6, 9);
                break;
            default:
                model.money += 1;
                model.bag.push_back({2, -1, 1});
                break;
        }
    }
}

class CliStream : public CliFixture {
  protected:
    CliOptions options(int script = 0) const {
        CliOptions options;
        options.dataDir = root().path();
        options.script = script;
        return options;
    }

    // What the whole-save reading says: the dump document as dump --json printed it.
    std::string wholeDump(const std::string& path, int script) const {
        CliSession session(options(script));
        std::ostringstream err;
        EXPECT_EQ(session.open(path, err), 1) << err.str();
        return dumpJson(session.editor(), path) + "\n";
    }

    struct WholeDiff {
        std::string json;
        std::string text;
        int code;
    };
    WholeDiff wholeDiff(const std::string& pathA, const std::string& pathB) const {
        CliSession a(options());
        CliSession b(options());
        std::ostringstream err;
        EXPECT_EQ(a.open(pathA, err), 1) << err.str();
        EXPECT_EQ(b.open(pathB, err), 1) << err.str();
        const DumpJson diff = diffSaves(a.editor(), b.editor());
        std::ostringstream text;
        printDiffText(diff, text);
        return {diff.dump(2, ' ', false, DumpJson::error_handler_t::replace) + "\n", text.str(),
                diffIsEmpty(diff) ? cli_exit::kOk : cli_exit::kDiffers};
    }

    void expectDumpAsWhole(const std::string& path) {
        for (const int script : {0, 1}) {
            std::vector<std::string> args{"dump", "--json", path};
            if (script == 1) args.insert(args.begin(), {"--script", "traditional"});
            const CliRun streamed = run(args);
            ASSERT_EQ(streamed.code, cli_exit::kOk) << streamed.err;
            EXPECT_EQ(streamed.out, wholeDump(path, script)) << "script " << script;
        }
    }

    void expectDiffAsWhole(const std::string& pathA, const std::string& pathB) {
        const WholeDiff whole = wholeDiff(pathA, pathB);
        const CliRun json = run({"diff", "--json", pathA, pathB});
        const CliRun text = run({"diff", pathA, pathB});
        EXPECT_EQ(json.out, whole.json);
        EXPECT_EQ(text.out, whole.text);
        EXPECT_EQ(json.code, whole.code) << json.err;
        EXPECT_EQ(text.code, whole.code) << text.err;
    }
};

// The fixture's known save, for the table of shapes.
struct Known : CliFixture {
    using CliFixture::knownSave;
};

// Saves whose shape takes each way of the streamed reading: records across pieces,
// later tables kept from the first pass or read again, odd records.
struct ShapeCase {
    const char* name;
    SaveBuilder (*make)();
};

SaveBuilder withItems(int count, std::int32_t (*kind)(int)) {
    SaveBuilder builder;
    for (int i = 0; i < count; ++i) builder.unit(i + 1, kind(i));
    return builder.soul({101, 3}).trailing({7});
}

const ShapeCase kShapes[] = {
    {"KnownSave", [] { return Known::knownSave(); }},
    {"KnownOstrelSave", [] { return Known::knownSave(layout::kOstrel); }},
    {"Empty", [] { return SaveBuilder(); }},
    {"ItemsAcrossPieces",
     [] { return withItems(2 * kItemsPerPiece + 7, [](int i) { return i % 3 == 0 ? 40 : 2; }); }},
    {"OnlyGoodsAcrossPieces", [] { return withItems(kItemsPerPiece + 1, [](int) { return 1; }); }},
    // Above the bytes kept from the first pass: table 0 and table 2 are read again.
    {"LargeCarriedTables", [] { return Known::knownSave().table0(20000).table2(140000); }},
    // Table 3 read again alone, after it the small tables from memory.
    {"LargeRefTable",
     [] {
         SaveBuilder builder = Known::knownSave();
         for (int i = 0; i < 140000; ++i) builder.itemRef({i % 7, i});
         return builder;
     }},
    {"OddRecords",
     [] {
         CItem wide = CItem::fresh(9, 41);
         wide.slotCount = 25;
         CItem none = CItem::fresh(9, -4);
         none.slotCount = -3;
         return Known::knownSave().item(wide).item(none).itemRef({-2, 77}).soul({999, -1});
     }},
};

class CliStreamShape : public CliStream, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(CliStreamShape, DumpJsonIsTheWholeDocument) {
    expectDumpAsWhole(saveFile("shape.sav", GetParam().make().build()));
}

TEST_P(CliStreamShape, TextDumpListsEveryEquipmentItemInTableOrder) {
    const std::string path = saveFile("shape.sav", GetParam().make().build());
    CliSession whole(options());
    std::ostringstream err;
    ASSERT_EQ(whole.open(path, err), 1) << err.str();
    const CliRun streamed = run({"dump", path});
    ASSERT_EQ(streamed.code, cli_exit::kOk) << streamed.err;

    // The pages in order: basic, items, goods, souls, each a title in brackets
    // and a line of column titles before its rows.
    const std::vector<std::string> lines = linesOf(streamed.out);
    std::vector<std::size_t> pages;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty() && lines[i][0] == '[') pages.push_back(i);
    ASSERT_EQ(pages.size(), 4U);
    std::vector<std::string> ids;
    for (std::size_t i = pages[1] + 2; i < pages[2]; ++i)
        ids.push_back(lines[i].substr(0, lines[i].find('\t')));
    const SEquipItemList& equip = whole.save().equipList();
    ASSERT_EQ(ids.size(), static_cast<std::size_t>(equip.size()));
    for (int i = 0; i < equip.size(); ++i)
        EXPECT_EQ(ids[static_cast<std::size_t>(i)], std::to_string(equip.ListAt(i).get().id));
    EXPECT_EQ(pages[3] - pages[2] - 2, static_cast<std::size_t>(whole.save().itemList().size()));
    EXPECT_EQ(lines.size() - pages[3] - 2,
              static_cast<std::size_t>(whole.save().TableCount(layout::kSoulTable)));
}

TEST_P(CliStreamShape, DiffWithAnEditedCopyIsTheWholeDiff) {
    const SaveBuilder a = GetParam().make();
    const std::string pathA = saveFile("a.sav", a.build());
    const std::string pathB = folder("b.sav");
    const CliRun set = run({"--no-backup", "set", pathA, "money=5", "-o", pathB});
    ASSERT_EQ(set.code, cli_exit::kOk) << set.err;
    expectDiffAsWhole(pathA, pathB);
    expectDiffAsWhole(pathB, pathA);
    expectDiffAsWhole(pathA, pathA);
}

INSTANTIATE_TEST_SUITE_P(Shapes, CliStreamShape, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CliStream, DumpNamesAFileOfOddBytesAsTheWholeDocument) {
    // Not valid UTF-8: the document replaces the bytes as the whole one did.
    expectDumpAsWhole(saveFile("odd-\xff\xfe-\xc3.sav", knownSave().build()));
}

// Output that runs an action once the text written so far holds a mark: what
// another program does while the tool is at that point of its work.
class MarkedOutput : public std::stringbuf {
  public:
    MarkedOutput(std::string mark, std::function<void()> action)
        : mark_(std::move(mark)), action_(std::move(action)) {}

  protected:
    std::streamsize xsputn(const char* text, std::streamsize n) override {
        const std::streamsize written = std::stringbuf::xsputn(text, n);
        check();
        return written;
    }
    int_type overflow(int_type c) override {
        const int_type written = std::stringbuf::overflow(c);
        check();
        return written;
    }

  private:
    void check() {
        if (done_ || str().find(mark_) == std::string::npos) return;
        done_ = true;
        action_();
    }
    std::string mark_;
    std::function<void()> action_;
    bool done_ = false;
};

TEST_F(CliStream, DumpJsonRefusesASaveReplacedBetweenItsTwoPasses) {
    // Table 3 is too large to keep: it is read again after souls.
    SaveBuilder builder = knownSave();
    for (int i = 0; i < 140000; ++i) builder.itemRef({i % 7, i});
    const std::string path = saveFile("a.sav", builder.build());
    const std::vector<unsigned char> other = builder.headerInt(layout::kMoney, 1).build();

    // Another program replaces the save once the first pass has ended.
    MarkedOutput buffer("\"skillCount\"", [&] {
        writeBytes(path + ".new", other);
        std::filesystem::rename(path + ".new", path);
    });
    std::ostream out(&buffer);
    std::ostringstream err;
    const int code =
        runCli({"crvn-cli", "--data", root().path(), "dump", "--json", path}, out, err);
    EXPECT_EQ(code, cli_exit::kFile);
    EXPECT_NE(err.str().find("the save changed while it was read"), std::string::npos) << err.str();
    EXPECT_EQ(buffer.str().find("\"itemRefs\": [\n"), std::string::npos);

    // Read again as it is now, it dumps as the whole save.
    expectDumpAsWhole(path);
}

TEST_F(CliStream, RandomPairsDiffAsTheWholeSaves) {
    std::mt19937 random(20261217);
    for (int round = 0; round < 120; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Now and then a save of more items than one piece holds.
        const int items = round % 10 == 0 ? kItemsPerPiece + 50 : static_cast<int>(random() % 60);
        Model a = randomModel(random, items);
        Model b = a;
        randomEdits(b, random);
        if (round % 3 == 0) randomEdits(a, random);
        const std::string pathA = saveFile("a.sav", a.builder().build());
        const std::string pathB = saveFile("b.sav", b.builder().build());
        expectDiffAsWhole(pathA, pathB);
        if (round % 4 == 0) expectDumpAsWhole(pathB);
        if (HasFailure()) break;
    }
}

}  // namespace
