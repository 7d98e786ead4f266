// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "save/save_layout.h"

// What an open takes from its caller: the save-type setting that decides the
// variant (automatic probes, Halvet or Ostrel force it) and the script the
// catalogue's lists for that variant are read in.
struct OpenOptions {
    int saveType = layout::kAutomatic;
    int script = 0;
};
