// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/program_folder.h"

#include <filesystem>
#include <system_error>

#include "catalogue/list_files.h"
#include "res/build_config.h"

namespace {

bool holdsLists(const std::filesystem::path& folder) {
    // With the error_code overloads, a folder that cannot be checked counts as holding no lists
    // instead of throwing.
    std::error_code error;
    return std::filesystem::is_directory(folder / list_files::kHalvetFolder, error) ||
           std::filesystem::is_directory(folder / list_files::kOstrelFolder, error);
}

std::filesystem::path installedDataFolder(const std::string& folder) {
    return (std::filesystem::path(folder) / build_config::kInstalledDataFolder).lexically_normal();
}

}  // namespace

std::string programFolder() {
    std::error_code error;
    // This works only where /proc exists. On failure the folder is empty, so runsInstalled is
    // false and the lists are looked for relative to the current folder.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return exe.parent_path().string();
}

bool runsInstalled(const std::string& folder) {
    return !folder.empty() && !holdsLists(folder) && holdsLists(installedDataFolder(folder));
}

std::string dataFolderFor(const std::string& folder) {
    if (!runsInstalled(folder)) return folder;
    std::string installed = installedDataFolder(folder).string();
    // The trailing separator is dropped to match programFolder's form, but a bare "/" is kept.
    if (installed.size() > 1 && installed.back() == '/') installed.pop_back();
    return installed;
}

std::string dataFolder() { return dataFolderFor(programFolder()); }
