// SPDX-License-Identifier: GPL-3.0-or-later
// crvn-datalist-gen MASTER_DIR OUT_DIR: writes the GB- (code page 936) and BIG5- (code
// page 950, traditional characters) file sets of the five UTF-8 master lists. Nothing is
// written unless every list converts.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "code_page.h"
#include "list_encoder.h"
#include "list_shapes.h"
#include "traditional_text.h"

namespace {

// Reads the whole file as raw bytes, since binary mode stops any newline translation. It gives
// nullopt when the file cannot be opened or a read error sets badbit. An empty file gives an empty
// string, not nullopt.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// The stream is truncated first. A failure to open, write or close leaves failbit set after
// close(), so the one fail() check covers all three.
bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: crvn-datalist-gen MASTER_DIR OUT_DIR\n";
        return 2;
    }
    const std::filesystem::path masterDir = argv[1];
    const std::filesystem::path outDir = argv[2];

    // Both ICU converters and the OpenCC conversion are checked before any list is read, so a
    // setup problem exits with 1 and touches no file.
    const CodePage gb("windows-936");
    const CodePage big5("windows-950");
    const TraditionalText traditional;
    if (!gb.ready() || !big5.ready()) {
        std::cerr << "crvn-datalist-gen: ICU has no windows-936 or windows-950 converter\n";
        return 1;
    }
    if (!traditional.ready()) {
        std::cerr << "crvn-datalist-gen: OpenCC cannot open /usr/share/opencc/s2tw.json\n";
        return 1;
    }
    // Each master list is encoded once per target. The GB- set gets no traditional conversion
    // (nullptr), while the BIG5- set carries the OpenCC converter.
    const ListTarget targets[] = {{"GB-", gb, nullptr}, {"BIG5-", big5, &traditional}};

    // Every encoded file is held in memory until all lists have been tried, so that the write loop
    // runs only when nothing failed.
    std::vector<std::pair<std::filesystem::path, std::string>> outputs;
    bool failed = false;
    for (const ListShape& shape : kListShapes) {
        const std::filesystem::path source = masterDir / shape.fileName;
        const std::optional<std::string> master = readFile(source);
        // A failed list sets failed and the loop goes on, so one run reports every unreadable or
        // unconvertible list rather than only the first.
        if (!master) {
            std::cerr << source.string() << ": cannot read the master list\n";
            failed = true;
            continue;
        }
        for (const ListTarget& target : targets) {
            std::string bytes;
            std::string error;
            if (!encodeList(shape, source.string(), *master, target, bytes, error)) {
                std::cerr << error << '\n';
                failed = true;
                continue;
            }
            // The prefix goes before the master's file name, so a master "x.txt" yields "GB-x.txt"
            // and "BIG5-x.txt" in OUT_DIR.
            outputs.emplace_back(
                outDir / (std::string(target.prefix) + std::string(shape.fileName)),
                std::move(bytes));
        }
    }
    if (failed) return 1;

    // Any error from create_directories is ignored here. A folder that could not be made shows up
    // as the first writeFile failure instead.
    std::error_code ignored;
    std::filesystem::create_directories(outDir, ignored);
    for (const auto& [path, bytes] : outputs) {
        // Writing stops at the first failed file. Files already written in this loop stay on disk.
        if (!writeFile(path, bytes)) {
            std::cerr << path.string() << ": cannot write\n";
            return 1;
        }
    }
    return 0;
}
