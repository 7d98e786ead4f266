// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;
struct AppState;

// Tells the user why AddItem or ApplyItemCounts made no change, for their results
// SaveFile::kNoItemIdLeft and kTableFull; any other result shows nothing.
void showItemEditRefusal(QWidget* parent, const AppState& state, int result);
