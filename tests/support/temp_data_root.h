// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// A private folder under the system's temp folder that plays the program folder's
// part for catalogue loads: lists written here land in hlvt_data/ or ostr_data/.
// Removed with everything in it when the object goes.
class TempDataRoot {
  public:
    TempDataRoot();
    ~TempDataRoot();
    TempDataRoot(const TempDataRoot&) = delete;
    TempDataRoot& operator=(const TempDataRoot&) = delete;

    const std::string& path() const { return path_; }

    // Writes bytes as they are, e.g. writeList(0, 0, "ItemDataList.dat", "7 Sword\n")
    // goes to hlvt_data/GB-ItemDataList.dat. Returns the file's full path.
    std::string writeList(int variant, int script, std::string_view fileName,
                          std::string_view bytes) const;
    // Removes one list, so a following load that reads would find it missing.
    void removeList(int variant, int script, std::string_view fileName) const;

    static std::string listPath(const std::string& root, int variant, int script,
                                std::string_view fileName);

  private:
    std::string path_;
};
