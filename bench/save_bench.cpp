// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the save layer, each a ratio taken pair by pair in one run: the two
// sides of a pair run one after the other, alternating, and the figure is the
// median of the ratios (with their minimum and maximum). A memcpy of the same
// image into a buffer already touched is the yardstick of the copies.
//
//   save_bench [PAIRS]   default 15 pairs at 200 000 records, 5 at 2 000 000
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/game_catalogue.h"
#include "save/save_file.h"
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

// a and b alternate; each pair's ratio is a's time over b's. prepare runs untimed
// before each a.
Spread pairs(int n, const std::function<void()>& prepare, const std::function<void()>& a,
             const std::function<void()>& b) {
    std::vector<double> ratios;
    for (int i = 0; i < n; ++i) {
        prepare();
        const double ta = secondsOf(a);
        const double tb = secondsOf(b);
        ratios.push_back(ta / tb);
    }
    return spreadOf(ratios);
}

void print(const char* name, const Spread& s) {
    std::printf("%-58s min %5.2f  median %5.2f  max %5.2f\n", name, s.min, s.median, s.max);
    std::fflush(stdout);
}

struct Catalogue {
    TempDataRoot root;
    AppState state;
    GameCatalogue catalogue{state};
    Catalogue() {
        std::string items;
        for (int id = 0; id < kGoodsKinds; ++id) items += std::to_string(id) + " 药 x 0 x 0 x 0\n";
        for (int id = kGoodsKinds; id < kGoodsKinds + kEquipKinds; ++id)
            items += std::to_string(id) + " 剑 x 0 x 0 x 4\n";
        root.writeList(0, 0, "ItemDataList.dat", items);
        catalogue.setDataRoot(root.path());
        state.catalogueRef = &catalogue;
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

void parseFigure(Catalogue& c, const char* name, int records, int n) {
    const std::vector<unsigned char> image = mixedSave(records);
    SaveFile save(c.state);
    std::vector<unsigned char> joined(image.size());
    Yardstick memcpyImage(image);
    const auto parseJoin = [&] {
        if (save.ParseSave(image) != 1 || save.JoinSave(joined) != image.size()) {
            std::fprintf(stderr, "save_bench: the image did not parse and join\n");
            std::exit(1);
        }
        benchmark::DoNotOptimize(joined.data());
    };
    parseJoin();  // the first round touches the save's memory
    memcpyImage();
    print(name, pairs(
                    n, [] {}, parseJoin, memcpyImage));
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

void apply(SaveFile& save) {
    if (save.ApplyItemCounts(changes) != 1) {
        std::fprintf(stderr, "save_bench: ApplyItemCounts refused\n");
        std::exit(1);
    }
}

void applyFigures(Catalogue& c, int n) {
    const std::vector<unsigned char> image = mixedSave(kRecords);
    SaveFile save(c.state);
    Yardstick memcpyImage(image);
    const auto openAndChange = [&] {
        save.ParseSave(image);
        changeKinds(save);
    };
    openAndChange();
    apply(save);
    memcpyImage();
    print("ApplyItemCounts, 500 kinds on 200k refs / memcpy of image",
          pairs(
              n, openAndChange, [&] { apply(save); }, memcpyImage));

    // Each pair opens the image into a save of its own, as the window and the tool
    // do; the second apply changes as many units as the first, on the save the
    // first left behind.
    std::vector<double> ratios;
    for (int i = 0; i < n; ++i) {
        const auto again = std::make_unique<SaveFile>(c.state);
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
    parseFigure(c, "parse + RebuildLists + join, 200k items + refs / memcpy", kRecords, n);
    applyFigures(c, n);
    parseFigure(c, "parse + RebuildLists + join, 2M items + refs / memcpy", kLargeRecords,
                std::min(n, kLargePairs));
    return 0;
}
