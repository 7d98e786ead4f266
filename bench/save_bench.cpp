// Parse + rebuild + join of a large save, ApplyItemCounts on it and ListAt at
// both ends of a long list. Parse/join and apply are also shown as a ratio to a
// memcpy of the same bytes ("x_memcpy"); the first runs of a fresh process pay
// for page faults, so these two run for a while to show the steady state.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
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
constexpr int kEquipRecords = 50000;
constexpr int kChangedKinds = 500;

using Clock = std::chrono::steady_clock;

struct World {
    TempDataRoot root;
    AppState state;
    GameCatalogue catalogue{state};
    std::vector<unsigned char> image;      // 150 000 goods units and 50 000 weapons
    std::vector<unsigned char> equipOnly;  // 200 000 weapons
    double memcpySeconds = 0;

    World() {
        std::string items;
        for (int id = 0; id < kGoodsKinds; ++id) items += std::to_string(id) + " 药 x 0 x 0 x 0\n";
        for (int id = kGoodsKinds; id < kGoodsKinds + kEquipKinds; ++id)
            items += std::to_string(id) + " 剑 x 0 x 0 x 4\n";
        root.writeList(0, 0, "ItemDataList.dat", items);
        catalogue.setDataRoot(root.path());
        state.catalogueRef = &catalogue;

        SaveBuilder mixed;
        for (int i = 0; i < kRecords; ++i) {
            const int kind = i < kEquipRecords ? kGoodsKinds + i % kEquipKinds
                                               : (i - kEquipRecords) % kGoodsKinds;
            mixed.unit(i + 1, kind);
        }
        image = mixed.table0(10).table2(10).trailing(std::vector<unsigned char>(1000, 1)).build();
        SaveBuilder equip;
        for (int i = 0; i < kRecords; ++i) equip.item(CItem::fresh(i + 1, kGoodsKinds));
        equipOnly = equip.build();

        // The yardstick: the best of a few copies of the mixed image.
        std::vector<unsigned char> copy(image.size());
        memcpySeconds = 1e9;
        for (int round = 0; round < 50; ++round) {
            const auto start = Clock::now();
            std::memcpy(copy.data(), image.data(), image.size());
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
            memcpySeconds = std::min(memcpySeconds,
                                     std::chrono::duration<double>(Clock::now() - start).count());
        }
    }
};

World& world() {
    static World w;
    return w;
}

void reportRatio(benchmark::State& state, double seconds) {
    state.counters["x_memcpy"] =
        seconds / static_cast<double>(state.iterations()) / world().memcpySeconds;
    state.counters["memcpy_us"] = world().memcpySeconds * 1e6;
}

void BM_ParseRebuildJoin(benchmark::State& state) {
    World& w = world();
    SaveFile save(w.state);
    std::vector<unsigned char> joined(w.image.size());
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (save.ParseSave(w.image) != 1) state.SkipWithError("parse refused");
        if (save.JoinSave(joined) != w.image.size()) state.SkipWithError("join short");
        benchmark::DoNotOptimize(joined.data());
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * w.image.size()));
    reportRatio(state, total);
}
BENCHMARK(BM_ParseRebuildJoin)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);

void BM_ApplyItemCounts500Kinds(benchmark::State& state) {
    World& w = world();
    SaveFile save(w.state);
    double total = 0;
    for (auto _ : state) {
        save.ParseSave(w.image);
        SItemList& list = save.itemList();
        // Half the changed kinds lose units, the other half gain: rows are freed
        // and reused across kinds, and new ids are taken.
        for (int i = 0; i < kChangedKinds; ++i) list.ListAt(i).y += i % 2 == 0 ? -40 : 60;
        const auto start = Clock::now();
        save.ApplyItemCounts();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    reportRatio(state, total);
}
BENCHMARK(BM_ApplyItemCounts500Kinds)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);

// The same cost per element at the start and at the end of 200 000 items.
void BM_EquipListAt(benchmark::State& state) {
    World& w = world();
    static SaveFile save(w.state);
    if (!save.hasHeader()) save.ParseSave(w.equipOnly);
    const int at = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const CItem item = save.equipList().ListAt(at).get();
        benchmark::DoNotOptimize(item);
    }
}
BENCHMARK(BM_EquipListAt)->Arg(0)->Arg(kRecords / 2)->Arg(kRecords - 1);

}  // namespace

BENCHMARK_MAIN();
