// SPDX-License-Identifier: GPL-3.0-or-later
// The lists an open builds come from the kinds it takes while filling table 1,
// piece by piece: they must be those a rebuild from the table itself makes, at
// every piece boundary and whichever way the save came in.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <random>

#include "save/item_index.h"
#include "save/save_fixture.h"
#include "support/case_printer.h"
#include "support/file_helpers.h"

namespace {

using case_printer::PrintTo;

using Image = std::vector<unsigned char>;

// Goods, equipment, kinds the catalogue does not know (inside and outside the
// kinds looked up once), negative kinds.
constexpr int kPattern[] = {kinds::kPotion, kinds::kSword,    999,          kinds::kHide, -3,
                            kinds::kCoat,   kinds::kFarGoods, 70000,        kinds::kOre,  4095,
                            4096,           kinds::kTonic,    kinds::kHerb, kinds::kSword};

Image saveOf(int units) {
    SaveBuilder builder;
    for (int i = 0; i < units; ++i)
        builder.unit(i + 1, kPattern[static_cast<std::size_t>(i) % std::size(kPattern)]);
    return builder.trailing(Image(50, 3)).build();
}

// Rows whose kind is not goods of the test catalogue, worked out apart from the save.
std::vector<int> expectedEquipRows(int units) {
    std::vector<int> rows;
    for (int row = 0; row < units; ++row) {
        const int kind = kPattern[static_cast<std::size_t>(row) % std::size(kPattern)];
        const bool goods =
            kind == kinds::kFarGoods ||
            std::find(kinds::kGoods.begin(), kinds::kGoods.end(), kind) != kinds::kGoods.end();
        if (!goods) rows.push_back(row);
    }
    return rows;
}

struct Lists {
    std::vector<int> equipRows;
    std::vector<std::pair<int, int>> goods;
    bool operator==(const Lists&) const = default;
};

Lists listsOf(const SaveFile& save) {
    Lists lists;
    for (int i = 0; i < save.equipList().size(); ++i)
        lists.equipRows.push_back(save.equipList().rowAt(i));
    for (int i = 0; i < save.itemList().size(); ++i)
        lists.goods.emplace_back(save.itemList().ListAt(i).x, save.itemList().ListAt(i).y);
    return lists;
}

// At most step bytes per read, so that pieces of table 1 take several reads.
SaveFile::RawReader readsOf(std::size_t step) {
    return [step](int fd, void* data, std::size_t size) {
        return read(fd, data, std::min(size, step));
    };
}

enum class Way { Parse, Read, ShortReads };

struct OpenCase {
    const char* name;
    Way way;
    int units;
};

class OpenLists : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenLists, MatchARebuildFromTheTable) {
    const OpenCase& c = GetParam();
    SaveFixture f;
    // A larger save opened first leaves its kinds behind in the memory kept.
    ASSERT_EQ(f.parse(saveOf(c.units + 300)), 1);
    const Image image = saveOf(c.units);
    if (c.way == Way::Parse) {
        ASSERT_EQ(f.parse(image), 1);
    } else {
        const std::string path = f.root.path() + "/game.sav";
        writeBytes(path, image);
        if (c.way == Way::ShortReads) f.save.setRawReader(readsOf(1000));
        ASSERT_EQ(f.save.ReadSaveFile(path), 1);
    }
    ASSERT_EQ(f.save.JoinSave(), image);
    const Lists opened = listsOf(f.save);
    EXPECT_EQ(opened.equipRows, expectedEquipRows(c.units));
    f.save.RebuildLists();
    EXPECT_EQ(listsOf(f.save), opened);
}

INSTANTIATE_TEST_SUITE_P(
    PieceBoundaries, OpenLists,
    ::testing::Values(
        OpenCase{"ParseNoItems", Way::Parse, 0}, OpenCase{"ParseOneItem", Way::Parse, 1},
        OpenCase{"ParseOneShortOfAPiece", Way::Parse, 2047},
        OpenCase{"ParseOnePiece", Way::Parse, 2048},
        OpenCase{"ParseOnePastAPiece", Way::Parse, 2049},
        OpenCase{"ParseSeveralPieces", Way::Parse, 5000}, OpenCase{"ReadNoItems", Way::Read, 0},
        OpenCase{"ReadOnePiece", Way::Read, 2048}, OpenCase{"ReadOnePastAPiece", Way::Read, 2049},
        OpenCase{"ReadSeveralPieces", Way::Read, 5000},
        OpenCase{"ShortReadsSeveralPieces", Way::ShortReads, 5000}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// The id map, the largest id and the marked rows an open takes from the ids and
// kinds it gathered, against those worked out here from the records: ids past
// the array as it stands (growing it in the middle of the walk), past the ids the
// array may ever hold, negative ones, ids held by several rows.
struct IdCase {
    const char* name;
    std::vector<std::int32_t> ids;
};

constexpr std::int32_t kFirstUnmapped = SaveFile::kMaxItemId + 1;
constexpr std::int32_t kPastAnyArray = std::int32_t{1} << 23;

std::vector<std::int32_t> denseIds(int from, int n) {
    std::vector<std::int32_t> ids;
    for (int i = 0; i < n; ++i) ids.push_back(from + i);
    return ids;
}

std::vector<std::int32_t> mixedIds(std::uint32_t seed) {
    std::mt19937 random(seed);
    const std::vector<std::int32_t> far{
        kFirstUnmapped - 1, kFirstUnmapped, kFirstUnmapped + 7, 700000,
        kPastAnyArray - 1,  kPastAnyArray,  INT32_MAX,          -1,
        INT32_MIN};
    std::vector<std::int32_t> ids;
    for (int i = 0; i < 3000; ++i) {
        const int roll = std::uniform_int_distribution<int>(0, 99)(random);
        if (roll < 70) {
            ids.push_back(i + 1);
        } else if (roll < 85) {
            ids.push_back(std::uniform_int_distribution<int>(0, 3000)(random));
        } else {
            ids.push_back(
                far[std::uniform_int_distribution<std::size_t>(0, far.size() - 1)(random)]);
        }
    }
    return ids;
}

IdCase joined(const char* name, std::vector<std::vector<std::int32_t>> parts) {
    IdCase c{name, {}};
    for (const auto& part : parts) c.ids.insert(c.ids.end(), part.begin(), part.end());
    return c;
}

class OpenIdMap : public ::testing::TestWithParam<IdCase> {};

TEST_P(OpenIdMap, MatchesTheRowsOfTheTable) {
    const IdCase& c = GetParam();
    // Every seventh row is marked, and so are the first and the last.
    const auto kindOf = [&c](std::size_t row) {
        if (row == 0 || row + 1 == c.ids.size()) return -1;
        return row % 7 == 3 ? -2 : (row % 2 == 0 ? kinds::kSword : kinds::kPotion);
    };
    SaveBuilder builder;
    for (std::size_t row = 0; row < c.ids.size(); ++row)
        builder.item(CItem::fresh(c.ids[row], kindOf(row)));
    const Image image = builder.build();

    SaveFixture f;
    // A save opened before holds other ids, far ones among them, and has grown
    // the array: none of them may stay mapped.
    SaveBuilder before;
    for (const std::int32_t id : {2000000, 5, kPastAnyArray + 3, -9, 1500000})
        before.item(CItem::fresh(id, kinds::kSword));
    ASSERT_EQ(f.parse(before.build()), 1);
    ASSERT_EQ(f.parse(image), 1);

    std::map<std::int32_t, int> rowOf;  // a later row wins
    std::int32_t largest = 0;
    for (std::size_t row = 0; row < c.ids.size(); ++row) {
        rowOf[c.ids[row]] = static_cast<int>(row);
        largest = std::max(largest, c.ids[row]);
    }
    for (const auto& [id, row] : rowOf) EXPECT_EQ(f.save.idRow(id), row) << "id " << id;
    for (const std::int32_t id : {2000000, 5, kPastAnyArray + 3, -9, 1500000, 0, -7})
        if (rowOf.count(id) == 0) {
            EXPECT_EQ(f.save.idRow(id), SaveFile::kNoRow) << "id " << id;
        }
    EXPECT_EQ(f.save.maxItemId(), largest);

    // An apply with no changes drops exactly the marked rows, the first row on.
    std::vector<std::int32_t> kept;
    for (std::size_t row = 0; row < c.ids.size(); ++row)
        if (kindOf(row) >= 0) kept.push_back(c.ids[row]);
    ASSERT_EQ(f.save.ApplyItemCounts(), 1);
    ASSERT_EQ(f.save.TableCount(layout::kItemTable), static_cast<int>(kept.size()));
    for (std::size_t row = 0; row < kept.size(); ++row)
        ASSERT_EQ(f.save.itemAt(static_cast<int>(row)).id, kept[row]) << "row " << row;
}

INSTANTIATE_TEST_SUITE_P(
    Ids, OpenIdMap,
    ::testing::Values(
        IdCase{"Dense", denseIds(1, 3000)},
        joined("GrowingTheArrayMidWalk", {denseIds(1, 40),
                                          denseIds(kFirstUnmapped - 3, 6),
                                          {3, 2 * kFirstUnmapped + 5},
                                          denseIds(41, 40),
                                          {kFirstUnmapped, 7}}),
        joined("PastAnyArrayAndNegative", {{kPastAnyArray, INT32_MAX, -1, INT32_MIN},
                                           denseIds(1, 20),
                                           {kPastAnyArray - 1, kPastAnyArray, -1}}),
        joined("HeldBySeveralRows",
               {{9, 9, 9}, denseIds(1, 30), {9, kFirstUnmapped + 1, kFirstUnmapped + 1, 0, 0}}),
        IdCase{"Mixed", mixedIds(11)}, IdCase{"MixedAgain", mixedIds(12)}),
    [](const ::testing::TestParamInfo<IdCase>& info) { return std::string(info.param.name); });

// A save of a few rows opened first in its process starts the array at its first,
// small size: ids at its end and past it, past the mapped range and past any array
// are found all the same, those of the open and those of records appended later.
TEST(OpenIdMapOfFewRows, FindsNearAndFarIdsOfTheOpenAndOfAppendedRecords) {
    constexpr std::int32_t kFirst = ItemIndex::kFirstArraySize;
    const std::vector<std::int32_t> opened{1,  kFirst - 1,     kFirst,        3,
                                           -4, kFirstUnmapped, kPastAnyArray, kFirst - 1};
    const std::vector<std::int32_t> appended{kFirst + 1,        4 * kFirst, kFirstUnmapped - 1,
                                             kPastAnyArray - 1, 0,          -5};
    SaveFixture f;
    SaveBuilder builder;
    for (const std::int32_t id : opened) builder.item(CItem::fresh(id, kinds::kSword));
    ASSERT_EQ(f.parse(builder.build()), 1);

    std::map<std::int32_t, int> rowOf;  // a later row wins
    for (std::size_t row = 0; row < opened.size(); ++row)
        rowOf[opened[row]] = static_cast<int>(row);
    for (const auto& [id, row] : rowOf) EXPECT_EQ(f.save.idRow(id), row) << "id " << id;
    for (const std::int32_t id : appended)
        EXPECT_EQ(f.save.idRow(id), SaveFile::kNoRow) << "id " << id;
    EXPECT_EQ(f.save.maxItemId(), kPastAnyArray);

    for (const std::int32_t id : appended) {
        const int rows = f.save.TableCount(layout::kItemTable);
        ASSERT_EQ(f.save.appendItem(CItem::fresh(id, kinds::kPotion)), rows + 1);
        rowOf[id] = rows;
    }
    for (const auto& [id, row] : rowOf) EXPECT_EQ(f.save.idRow(id), row) << "id " << id;
    for (const std::int32_t id : {2, kFirst + 2, kFirstUnmapped + 1, kPastAnyArray + 1})
        EXPECT_EQ(f.save.idRow(id), SaveFile::kNoRow) << "id " << id;
    EXPECT_EQ(f.save.maxItemId(), kPastAnyArray);
}

// A file that gets shorter while table 1 is read is refused and leaves the loaded
// save and its lists as they were.
TEST(OpenLists, FileEndingInsideTheItemsKeepsTheLoadedLists) {
    SaveFixture f;
    const Image loaded = saveOf(40);
    ASSERT_EQ(f.parse(loaded), 1);
    const Lists before = listsOf(f.save);
    const std::string path = f.root.path() + "/game.sav";
    writeBytes(path, saveOf(3000));
    // The size taken at the open promises 3000 items; the reads stop in the second piece.
    auto left = std::make_shared<std::size_t>(66624 + 2500 * 416);
    f.save.setRawReader([left](int fd, void* data, std::size_t size) -> ssize_t {
        const ssize_t n = read(fd, data, std::min(size, *left));
        if (n > 0) *left -= static_cast<std::size_t>(n);
        return n;
    });
    EXPECT_EQ(f.save.ReadSaveFile(path), -1);
    EXPECT_EQ(f.save.JoinSave(), loaded);
    EXPECT_EQ(listsOf(f.save), before);
}

}  // namespace
