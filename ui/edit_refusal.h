// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;
struct AppState;
struct EditResult;

// Tells the user why an edit made no change: the reason of a refused edit or of
// one that did not fit, in the current script. A done or unchanged edit shows
// nothing.
void showEditRefusal(QWidget* parent, const AppState& state, const EditResult& result);
