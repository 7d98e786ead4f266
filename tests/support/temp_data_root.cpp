// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/temp_data_root.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

TempDataRoot::TempDataRoot() {
    // mkdtemp swaps the six trailing X characters for a unique suffix and creates the folder in
    // the same call. It edits the string through data(), so afterwards pattern holds the path that
    // was actually created.
    std::string pattern = (std::filesystem::temp_directory_path() / "crvn-data-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    // Both variant folders are made up front, so writeList can open its file straight away without
    // creating any directories first.
    std::filesystem::create_directories(path_ + "/hlvt_data");
    std::filesystem::create_directories(path_ + "/ostr_data");
}

TempDataRoot::~TempDataRoot() {
    std::error_code ignored;
    // This uses the error_code overload, so a folder that cannot be removed is left behind and the
    // destructor does not throw.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDataRoot::listPath(const std::string& root, int variant, int script,
                                   std::string_view fileName) {
    // Worked example: listPath(r, 1, 1, "X.dat") gives r/ostr_data/BIG5-X.dat. Any nonzero variant
    // or script picks the second spelling, and zero picks the first.
    return root + (variant != 0 ? "/ostr_data/" : "/hlvt_data/") + (script != 0 ? "BIG5-" : "GB-") +
           std::string(fileName);
}

std::string TempDataRoot::writeList(int variant, int script, std::string_view fileName,
                                    std::string_view bytes) const {
    const std::string file = listPath(path_, variant, script, fileName);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream is tested once, after the write, so a failed open and a failed write both end in
    // the same exception.
    if (!out) throw std::runtime_error("cannot write " + file);
    return file;
}

void TempDataRoot::removeList(int variant, int script, std::string_view fileName) const {
    std::filesystem::remove(listPath(path_, variant, script, fileName));
}
