#pragma once

#include <string>

struct AppState;

// The settings file "CRVN_EDIT.ini" (beside the program, or where settingsFolderFor
// puts it): section "SYSTEM" with the keys
// "LANGUAGE" (the script, read at start and written by the script menu) and "GAME"
// (the variant, read at start and never written).
class SettingsFile {
  public:
    // folder: the settings folder; the file is folder + "/CRVN_EDIT.ini".
    explicit SettingsFile(std::string folder);

    const std::string& path() const { return path_; }

    // Reads both keys into the state as the Windows profile reader does: section and
    // key names in any case, a value's leading digits ("1 ; traditional" reads 1).
    // Absent keys or a missing file give 0; other values are kept as they are.
    void readInto(AppState& state) const;

    // Writes "LANGUAGE" in section "SYSTEM", spelt so, as the decimal text of the
    // value, in place of the key in any other case; false when the file could not be
    // written. No other key changes.
    bool writeLanguage(int textScript) const;

  private:
    std::string path_;
};
