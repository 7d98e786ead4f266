// SPDX-License-Identifier: GPL-3.0-or-later
// The lists an open builds come from the kinds it takes while filling table 1,
// piece by piece: they must be those a rebuild from the table itself makes, at
// every piece boundary and whichever way the save came in.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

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
