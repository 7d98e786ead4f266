// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the program keeps its two settings, and the per-user recent-file list.
namespace settings {
constexpr const char* kFileName = "CRVN_EDIT.ini";
constexpr const char* kSection = "SYSTEM";
constexpr const char* kLanguageKey = "LANGUAGE";
constexpr const char* kGameKey = "GAME";
constexpr const char* kCompanyKey = "HLVT";
constexpr const char* kApplicationName = "CRVN_Edit";  // the per-user store beside the company key
constexpr int kRecentFileCount = 10;
// In the per-user store: whether a save keeps NAME.bak before its first overwrite.
constexpr const char* kKeepBackupKey = "KeepBackup";
constexpr bool kKeepBackupDefault = true;
// In the per-user store: the main window's place and size, and the tab it showed.
constexpr const char* kWindowGeometryKey = "WindowGeometry";
constexpr const char* kActiveTabKey = "ActiveTab";
// In the per-user store: 0 light or dark as the desktop prefers, 1 light, 2 dark.
constexpr const char* kAppearanceKey = "Appearance";
// In the per-user store: the folder of the file last chosen in an open or save dialog.
constexpr const char* kLastFolderKey = "LastFolder";
}  // namespace settings
