// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the save layer, each a ratio taken pair by pair in one run: the two
// sides of a pair run one after the other, alternating, and the figure is the
// median of the ratios (with their minimum and maximum). A memcpy of the same
// image into a buffer already touched is the yardstick of the copies; each figure
// is also timed against its floor, the same work done by the least code that can.
//
//   save_bench [PAIRS]   default 15 pairs at 200 000 records, 5 at 2 000 000
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/game_catalogue.h"
#include "save/binary_access.h"
#include "save/byte_buffer.h"
#include "save/save_file.h"
#include "save/save_layout.h"
#include "support/save_builder.h"
#include "support/temp_data_root.h"

namespace {

constexpr int kGoodsKinds = 600;  // catalogue ids 0..599, medicine
constexpr int kEquipKinds = 100;  // catalogue ids 600..699, weapons
constexpr int kRecords = 200000;  // CItems, and as many ItemRefs
constexpr int kLargeRecords = 2000000;
constexpr int kChangedKinds = 500;
constexpr int kDefaultPairs = 15;
constexpr int kLargePairs = 5;

using Clock = std::chrono::steady_clock;

double secondsOf(const std::function<void()>& run) {
    const auto start = Clock::now();
    run();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Spread {
    double min = 0, median = 0, max = 0;
};

Spread spreadOf(std::vector<double> ratios) {
    std::sort(ratios.begin(), ratios.end());
    const std::size_t n = ratios.size();
    const double mid = n % 2 == 1 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
    return {ratios.front(), mid, ratios.back()};
}

void print(const char* name, const Spread& s) {
    std::printf("%-58s min %5.2f  median %5.2f  max %5.2f\n", name, s.min, s.median, s.max);
    std::fflush(stdout);
}

struct Catalogue {
    TempDataRoot root;
    GameCatalogue catalogue;
    Catalogue() {
        std::string items;
        for (int id = 0; id < kGoodsKinds; ++id) items += std::to_string(id) + " 药 x 0 x 0 x 0\n";
        for (int id = kGoodsKinds; id < kGoodsKinds + kEquipKinds; ++id)
            items += std::to_string(id) + " 剑 x 0 x 0 x 4\n";
        root.writeList(0, 0, "ItemDataList.dat", items);
        catalogue.setDataRoot(root.path());
    }
};

// records units, a quarter of them weapons and the rest goods of every kind.
std::vector<unsigned char> mixedSave(int records) {
    const int equip = records / 4;
    SaveBuilder mixed;
    for (int i = 0; i < records; ++i) {
        const int kind = i < equip ? kGoodsKinds + i % kEquipKinds : (i - equip) % kGoodsKinds;
        mixed.unit(i + 1, kind);
    }
    return mixed.table0(10).table2(10).trailing(std::vector<unsigned char>(1000, 1)).build();
}

class Yardstick {
  public:
    explicit Yardstick(const std::vector<unsigned char>& image)
        : image_(image), copy_(image.size(), 1) {}
    void operator()() {
        std::memcpy(copy_.data(), image_.data(), image_.size());
        benchmark::DoNotOptimize(copy_.data());
        benchmark::ClobberMemory();
    }

  private:
    const std::vector<unsigned char>& image_;
    std::vector<unsigned char> copy_;
};

// ---- Floors: the same work done by the least code that can do it ----------------

// Whether each catalogue id is stackable goods, as the bench's catalogue has them.
bool floorStackable(std::int32_t kind) { return kind >= 0 && kind < kGoodsKinds; }

// Where a Halvet image's tables lie, from its header.
struct FloorMeasure {
    std::array<std::size_t, layout::kTableCount> begin{}, count{};
};
FloorMeasure floorMeasure(std::span<const unsigned char> image) {
    const layout::Shifts shifts{};
    FloorMeasure m;
    std::int32_t tail = 0;
    binary::readInt32(image, layout::tailWordCountOffset(shifts), tail);
    std::size_t pos = layout::headerFixedSize(shifts) + 4 * static_cast<std::size_t>(tail);
    for (int t = 0; t < layout::kTableCount; ++t) {
        std::int32_t n = 0;
        binary::readInt32(image, layout::tableCountOffset(shifts, t), n);
        m.begin[t] = pos;
        m.count[t] = static_cast<std::size_t>(n);
        pos += m.count[t] * layout::kRecordSize[t];
    }
    if (pos > image.size()) {
        std::fprintf(stderr, "save_bench: the floor's image does not fit\n");
        std::exit(1);
    }
    return m;
}

// The floor of parse + RebuildLists + join: the image parsed where the read left
// it, one walk of table 1's kinds for the equipment rows, one of table 3 for the
// quantities, and one copy into the joined image.
struct FloorLists {
    std::vector<int> equipRows;
    std::array<int, kItemCountKinds> counts{};
};
void floorParseJoin(std::span<const unsigned char> image, std::span<unsigned char> joined,
                    FloorLists& lists) {
    const FloorMeasure m = floorMeasure(image);
    lists.equipRows.clear();
    const unsigned char* items = image.data() + m.begin[layout::kItemTable];
    for (std::size_t row = 0; row < m.count[layout::kItemTable]; ++row) {
        const std::int32_t kind = binary::loadWord(items + row * sizeof(CItem) + field::kItemKind);
        if (!floorStackable(kind)) lists.equipRows.push_back(static_cast<int>(row));
    }
    lists.counts.fill(0);
    const unsigned char* refs = image.data() + m.begin[layout::kItemRefTable];
    for (std::size_t row = 0; row < m.count[layout::kItemRefTable]; ++row) {
        const std::int32_t kind = binary::loadWord(refs + row * sizeof(ItemRef) + field::kRefKind);
        if (kind >= 0 && kind < kItemCountKinds) ++lists.counts[static_cast<std::size_t>(kind)];
    }
    std::memcpy(joined.data(), image.data(), image.size());
    benchmark::DoNotOptimize(joined.data());
}

// The floor of ApplyItemCounts with the id map and the largest id kept from the
// open: tables 1 and 3 as plain arrays, one walk of table 3 for the quantities and
// the rows of each kind, units freed and reused last freed first, new units
// appended, and the quantities counted again for the list.
struct FloorSave {
    ByteBuffer items, refs;
    std::vector<int> idRow;
    std::int32_t maxId = 0;

    void open(std::span<const unsigned char> image) {
        const FloorMeasure m = floorMeasure(image);
        const auto take = [&](ByteBuffer& to, int t) {
            const std::size_t n = m.count[t] * layout::kRecordSize[t];
            to.reserve(n + n / 8);
            to.assign(image.data() + m.begin[t], image.data() + m.begin[t] + n);
        };
        take(items, layout::kItemTable);
        take(refs, layout::kItemRefTable);
        idRow.assign(SaveFile::kIdMapSize, -1);
        maxId = 0;
        for (std::size_t row = 0; row * sizeof(CItem) < items.size(); ++row) {
            const std::int32_t id = binary::loadWord(items.data() + row * sizeof(CItem));
            idRow[static_cast<std::size_t>(id)] = static_cast<int>(row);
            maxId = std::max(maxId, id);
        }
    }

    void apply(const std::vector<std::pair<int, int>>& wanted) {
        std::vector<int> start(kItemCountKinds + 1, 0);
        const std::size_t refCount = refs.size() / sizeof(ItemRef);
        for (std::size_t row = 0; row < refCount; ++row)
            ++start[static_cast<std::size_t>(loadRef(row).kind) + 1];
        for (int k = 0; k < kItemCountKinds; ++k) start[k + 1] += start[k];
        std::vector<int> rows(refCount), fill(start.begin(), start.end() - 1);
        for (std::size_t row = 0; row < refCount; ++row)
            rows[static_cast<std::size_t>(fill[static_cast<std::size_t>(loadRef(row).kind)]++)] =
                static_cast<int>(row);
        std::vector<int> freeItems, freeRefs;
        for (const auto& [kind, n] : wanted) {
            const int have = start[kind + 1] - start[kind];
            for (int i = n; i < have; ++i) {
                const int ref = rows[static_cast<std::size_t>(start[kind] + i)];
                const int item = idRow[static_cast<std::size_t>(loadRef(ref).itemId)];
                binary::storeWord(items.data() + item * sizeof(CItem) + field::kItemKind, -1);
                binary::storeWord(refs.data() + ref * sizeof(ItemRef), -1);
                freeItems.push_back(item);
                freeRefs.push_back(ref);
            }
            for (int i = have; i < n; ++i) {
                std::int32_t id = 0;
                if (!freeItems.empty()) {
                    const int item = freeItems.back();
                    freeItems.pop_back();
                    id = binary::loadWord(items.data() + item * sizeof(CItem));
                    storeItem(static_cast<std::size_t>(item), CItem::fresh(id, kind));
                } else {
                    id = ++maxId;
                    items.resize(items.size() + sizeof(CItem));
                    const std::size_t row = items.size() / sizeof(CItem) - 1;
                    storeItem(row, CItem::fresh(id, kind));
                    idRow[static_cast<std::size_t>(id)] = static_cast<int>(row);
                }
                if (!freeRefs.empty()) {
                    storeRef(static_cast<std::size_t>(freeRefs.back()), {kind, id});
                    freeRefs.pop_back();
                } else {
                    refs.resize(refs.size() + sizeof(ItemRef));
                    storeRef(refs.size() / sizeof(ItemRef) - 1, {kind, id});
                }
            }
        }
        if (!freeItems.empty() || !freeRefs.empty()) {
            std::fprintf(stderr, "save_bench: the floor's edit left rows to compact\n");
            std::exit(1);
        }
        std::array<int, kItemCountKinds> counts{};
        for (std::size_t row = 0; row < refs.size() / sizeof(ItemRef); ++row)
            ++counts[static_cast<std::size_t>(loadRef(row).kind)];
        benchmark::DoNotOptimize(counts.data());
    }

  private:
    ItemRef loadRef(std::size_t row) const {
        return binary::decodeRecord<ItemRef>(refs, row * sizeof(ItemRef));
    }
    void storeRef(std::size_t row, const ItemRef& ref) {
        binary::encodeRecord(std::span<unsigned char>(refs), row * sizeof(ItemRef), ref);
    }
    void storeItem(std::size_t row, const CItem& item) {
        binary::encodeRecord(std::span<unsigned char>(items), row * sizeof(CItem), item);
    }
};

// Three sides in turn, each pair of runs in one round: the design, its everyday
// anchor and its floor. Prints the design against both and the floor against the
// anchor, each the median of the rounds' ratios with their min and max.
struct Sides {
    std::function<void()> prepare;  // untimed, before the design's run
    std::function<void()> design;
    std::function<void()> anchor;
    std::function<void()> prepareFloor;  // untimed, before the floor's run
    std::function<void()> floor;
};
void printSides(const std::string& name, const std::string& anchorName, int n, const Sides& sides) {
    std::vector<double> toAnchor, toFloor, floorToAnchor;
    for (int i = 0; i < n; ++i) {
        sides.prepare();
        const double d = secondsOf(sides.design);
        const double a = secondsOf(sides.anchor);
        sides.prepareFloor();
        const double f = secondsOf(sides.floor);
        toAnchor.push_back(d / a);
        toFloor.push_back(d / f);
        floorToAnchor.push_back(f / a);
    }
    print((name + " / " + anchorName).c_str(), spreadOf(toAnchor));
    print("  the same / its floor", spreadOf(toFloor));
    print(("  floor / " + anchorName).c_str(), spreadOf(floorToAnchor));
}

// The open's parse as the window's read ends it: in place in the buffer the
// bytes were read into (refilled untimed before each round, in the memory the
// last parse handed back), then the lists and one join.
void parseFigure(Catalogue& c, const char* name, int records, int n) {
    const std::vector<unsigned char> image = mixedSave(records);
    SaveFile save(&c.catalogue);
    std::vector<unsigned char> joined(image.size());
    Yardstick memcpyImage(image);
    ByteBuffer read;
    const auto refill = [&] { read.assign(image.begin(), image.end()); };
    const auto check = [&](int parsed) {
        if (parsed != 1 || save.JoinSave(joined) != image.size()) {
            std::fprintf(stderr, "save_bench: the image did not parse and join\n");
            std::exit(1);
        }
        benchmark::DoNotOptimize(joined.data());
    };
    const auto parseJoin = [&] { check(save.ParseSave(read)); };
    const auto copyParseJoin = [&] {
        check(save.ParseSave(std::span<const unsigned char>(image)));
    };
    FloorLists lists;
    const auto floor = [&] { floorParseJoin(image, joined, lists); };
    // The first rounds touch the save's memory, both buffers of table 1 among it.
    for (int warm = 0; warm < 2; ++warm) {
        refill();
        parseJoin();
    }
    memcpyImage();
    floor();
    printSides(name, "memcpy", n, {refill, parseJoin, memcpyImage, [] {}, floor});
    copyParseJoin();
    printSides(std::string("  (copying the image instead)"), "memcpy", n,
               {[] {}, copyParseJoin, memcpyImage, [] {}, floor});
}

// Half the changed kinds lose units, the other half gain: rows are freed and
// reused across kinds, and new ids are taken.
// The changes are kept for the next apply.
std::vector<KindCount> changes;

void changeKinds(SaveFile& save) {
    const SItemList& list = save.itemList();
    changes.clear();
    for (int i = 0; i < kChangedKinds; ++i) {
        changes.push_back({list.kindAt(i), GoodsCount::clamp(std::int64_t{list.ListAt(i).y} +
                                                             (i % 2 == 0 ? -40 : 60))});
    }
}

// The quantities changeKinds asks for, by kind in list order.
std::vector<std::pair<int, int>> changedKinds(const SaveFile& save) {
    std::vector<std::pair<int, int>> wanted;
    for (int i = 0; i < kChangedKinds; ++i)
        wanted.emplace_back(save.itemList().kindAt(i), save.itemList().ListAt(i).y);
    return wanted;
}

void apply(SaveFile& save) {
    if (save.ApplyItemCounts(changes) != 1) {
        std::fprintf(stderr, "save_bench: ApplyItemCounts refused\n");
        std::exit(1);
    }
}

void applyFigures(Catalogue& c, int n) {
    const std::vector<unsigned char> image = mixedSave(kRecords);
    SaveFile save(&c.catalogue);
    Yardstick memcpyImage(image);
    const auto openAndChange = [&] {
        save.ParseSave(image);
        changeKinds(save);
    };
    openAndChange();
    const std::vector<std::pair<int, int>> wanted = changedKinds(save);
    apply(save);
    memcpyImage();
    FloorSave floor;
    floor.open(image);
    floor.apply(wanted);
    printSides("ApplyItemCounts, 500 kinds on 200k refs", "memcpy of image", n,
               {openAndChange, [&] { apply(save); }, memcpyImage, [&] { floor.open(image); },
                [&] { floor.apply(wanted); }});

    // Each pair opens the image into a save of its own, as the window and the tool
    // do; the second apply changes as many units as the first, on the save the
    // first left behind.
    std::vector<double> ratios;
    for (int i = 0; i < n; ++i) {
        const auto again = std::make_unique<SaveFile>(&c.catalogue);
        again->ParseSave(image);
        changeKinds(*again);
        const double first = secondsOf([&] { apply(*again); });
        changeKinds(*again);
        const double second = secondsOf([&] { apply(*again); });
        ratios.push_back(first / second);
    }
    print("first ApplyItemCounts after an open / a second one", spreadOf(ratios));
}

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 && std::atoi(argv[1]) > 0 ? std::atoi(argv[1]) : kDefaultPairs;
    Catalogue c;
    std::printf("save_bench: ratios of pairs, %d pairs (%d at 2M records)\n", n,
                std::min(n, kLargePairs));
    parseFigure(c, "parse + RebuildLists + join, 200k items + refs", kRecords, n);
    applyFigures(c, n);
    parseFigure(c, "parse + RebuildLists + join, 2M items + refs", kLargeRecords,
                std::min(n, kLargePairs));
    return 0;
}
