// crvn-demo-save [FOLDER]: writes demo-halvet.sav and demo-ostrel.sav into FOLDER
// (default: the current folder; made when missing), from the data lists the
// program finds (beside itself, or in the installed data folder).
#include <cstdio>
#include <filesystem>
#include <string>

#include "catalogue/program_folder.h"
#include "tools/demo_save/demo_save_maker.h"

int main(int argc, char** argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: crvn-demo-save [FOLDER]\n");
        return 2;
    }
    // Absolute now: loading the lists makes the program folder current.
    std::error_code failed;
    std::filesystem::path path =
        std::filesystem::absolute(argc == 2 ? argv[1] : ".", failed).lexically_normal();
    if (!path.has_filename()) path = path.parent_path();
    const std::string folder = path.string();
    if (failed) {
        std::fprintf(stderr, "crvn-demo-save: bad folder\n");
        return 1;
    }
    std::string error;
    if (!writeDemoSaves(folder, dataFolder(), &error)) {
        std::fprintf(stderr, "crvn-demo-save: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s/%s\n%s/%s\n", folder.c_str(), kDemoHalvetFile, folder.c_str(), kDemoOstrelFile);
    return 0;
}
