// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

class GameCatalogue;

// The name of a catalogue reference, or one of the fixed fallback texts when the
// loaded lists cannot name it. Kind 10 takes an attribute key.
std::string entryText(const GameCatalogue& catalogue, int kind, int value);
