#include "catalogue/program_folder.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

std::string programFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return exe.parent_path().string();
}

bool enterProgramFolder() {
    const std::string folder = programFolder();
    return !folder.empty() && chdir(folder.c_str()) == 0;
}
