// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct AppState;
class SettingsFile;

// The save-type and script menu commands, as functions over the application state,
// so the menus only route to them. None of them reloads anything: the variant takes
// effect at the next open, the script at the next catalogue load.
namespace stateCommands {

// True for the five commands handled here.
bool handles(int commandId);

// Carries out a command. The script commands write "LANGUAGE" at once; the answer is
// false when that write failed (the in-memory value has changed all the same).
bool apply(int commandId, AppState& state, const SettingsFile& settings);

// Whether the command's menu item shows a check mark.
bool isChecked(int commandId, const AppState& state);

}  // namespace stateCommands
