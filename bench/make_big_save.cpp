// Writes a large save for the command-line figures of scripts/bench.sh:
//   make_big_save FILE [MEGABYTES]   default 100
// Every unit is a CItem and its ItemRef; a quarter are equipment, the rest goods
// of many kinds, so an open builds both lists in earnest.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "files/safe_write.h"
#include "support/save_builder.h"

namespace {

constexpr int kDefaultMegabytes = 100;
constexpr int kMaxMegabytes = 1000;
constexpr int kGoodsKinds = 600;
constexpr int kEquipKinds = 100;

}  // namespace

int main(int argc, char** argv) {
    const std::string first = argc > 1 ? argv[1] : "";
    if (first == "-h" || first == "--help") {
        std::printf(
            "usage: make_big_save FILE [MEGABYTES]\n"
            "Writes a save of about MEGABYTES (default %d, at most %d) million bytes to FILE.\n",
            kDefaultMegabytes, kMaxMegabytes);
        return 0;
    }
    // A file whose name starts with '-' is given as ./-name.
    if (argc < 2 || argc > 3 || first.starts_with('-')) {
        std::fprintf(stderr, "usage: make_big_save FILE [MEGABYTES]\n");
        return 2;
    }
    const int megabytes = argc > 2 ? std::atoi(argv[2]) : kDefaultMegabytes;
    if (megabytes <= 0 || megabytes > kMaxMegabytes) {
        std::fprintf(stderr, "make_big_save: MEGABYTES must be 1..%d\n", kMaxMegabytes);
        return 2;
    }
    const std::size_t unitBytes = sizeof(CItem) + sizeof(ItemRef);
    const auto units = static_cast<int>(static_cast<std::size_t>(megabytes) * 1000000 / unitBytes);
    SaveBuilder builder;
    for (int i = 0; i < units; ++i) {
        const int kind = i % 4 == 0 ? kGoodsKinds + i % kEquipKinds : i % kGoodsKinds;
        builder.unit(i + 1, kind);
    }
    const std::vector<unsigned char> image =
        builder.table0(100).table2(100).trailing(std::vector<unsigned char>(4096, 1)).build();
    if (!safeWriteFile(argv[1], image)) {
        std::fprintf(stderr, "make_big_save: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %zu bytes, %d units\n", argv[1], image.size(), units);
    return 0;
}
