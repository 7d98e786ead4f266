// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMenu;

namespace platform {

class CommandTarget;
class RecentFiles;

// Shows the recent-file list in the popup that holds the placeholder entry
// (ids::kFileMruFirst), refreshed each time the popup opens: entry i is the command
// kFileMruFirst + i, text "&<i+1> <path>". With an empty list the greyed
// placeholder shows instead. list and target must outlive the popup.
void attachRecentFiles(QMenu& popup, const RecentFiles& list, CommandTarget& target);

// Refills the popup now; attachRecentFiles calls it before the popup opens.
void fillRecentFiles(QMenu& popup, const RecentFiles& list, CommandTarget& target);

}  // namespace platform
