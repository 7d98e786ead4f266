// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// Loads Qt's own translation for the text script (0 simplified, 1 traditional), so
// that file dialogs and standard buttons speak the window's language; a missing
// translation leaves Qt's English. Replaces the one loaded before.
bool useQtTranslation(int script);

}  // namespace platform
