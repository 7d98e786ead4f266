// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's whole command runner on fuzzed arguments and a fuzzed save, through
// a real file in a private folder: the open path, the lock, the edit, the safe
// write with its backup, and the messages. Input layout: fuzz/run_input.h.
//
// Invariants that abort the run:
//   - a command that answers non-zero leaves the save and the -o file byte for
//     byte as they were; info, dump and check never change the save;
//   - no temporary file is ever left in the folder;
//   - a written save opens again, and a backup made holds the bytes written over.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/program_folder.h"
#include "files/temporary_name.h"
#include "fuzz/run_input.h"
#include "save/save_file.h"
#include "tools/cli/cli_app.h"

namespace {

using Bytes = std::vector<unsigned char>;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "cli run invariant broken: %s\n", what);
    std::abort();
}

struct Folder {
    std::string path;
    std::string data = programFolder();
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "crvn-run-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) fail("no temporary folder");
        path = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

void put(const std::string& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) fail("cannot write the input");
}

Bytes slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Options that name files or folders would send the run outside its folder, so
// only these and plain values pass; a negative number is a value.
bool allowed(std::string_view arg) {
    if (arg.empty() || arg[0] != '-') return true;
    if (arg.size() > 1 && arg[1] >= '0' && arg[1] <= '9') return true;
    for (const char* option : {"--soul", "--attr", "--json", "--no-backup"})
        if (arg == option) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < run_input::kHeaderBytes) return 0;
    static Folder folder;
    const std::uint8_t control = data[0];
    const std::size_t argumentBytes = std::min<std::size_t>(data[1], size - 2);
    const std::string_view text(reinterpret_cast<const char*>(data + 2), argumentBytes);
    const Bytes save(data + 2 + argumentBytes, data + size);

    const std::string target = folder.path + "/game.sav";
    const std::string output = folder.path + "/out.sav";
    const Bytes outputBefore(70000, 0x5a);
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path, ignored))
        std::filesystem::remove(entry.path(), ignored);
    put(target, save);
    const bool toOutput = (control & run_input::kToOutput) != 0;
    if (toOutput) put(output, outputBefore);

    const std::string command = run_input::commandOf(control);
    std::vector<std::string> args{"crvn-cli", "--data", folder.data};
    if (control & run_input::kNoBackup) args.push_back("--no-backup");
    args.push_back(command);
    args.push_back(target);
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view arg = text.substr(at, end - at);
        if (allowed(arg)) args.emplace_back(arg);
        at = end + 1;
    }
    if (toOutput) {
        args.push_back("-o");
        args.push_back(output);
    }

    std::ostringstream out, err;
    const int code = runCli(args, out, err);

    for (const auto& entry : std::filesystem::directory_iterator(folder.path))
        if (temporary_name::matches(entry.path().filename().string()))
            fail("a temporary was left behind");
    const bool edits = command != "info" && command != "dump" && command != "check";
    const std::string& written = toOutput && edits ? output : target;
    if (!edits || code != 0 || toOutput) {
        if (slurp(target) != save) fail("the save changed");
    }
    if (toOutput && (!edits || code != 0) && slurp(output) != outputBefore)
        fail("the -o file changed");
    if (edits && code == 0) {
        SaveFile reread;
        if (reread.ReadSaveFile(written) != 1) fail("a written save does not open");
        const std::string backup = written + ".bak";
        const bool kept = std::filesystem::exists(backup);
        if (kept == ((control & run_input::kNoBackup) != 0)) fail("backup made or missed");
        if (kept && slurp(backup) != (toOutput ? outputBefore : save))
            fail("the backup is not the file written over");
    }
    return 0;
}
