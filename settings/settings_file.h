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

    // Reads both keys into the state; absent keys or a missing file give 0, other
    // values are kept as they are.
    void readInto(AppState& state) const;

    // Writes "LANGUAGE" as the decimal text of the value; false when the file could
    // not be written. Nothing else in the file changes.
    bool writeLanguage(int textScript) const;

  private:
    std::string path_;
};
