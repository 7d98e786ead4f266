// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace platform {

// A picture of res/icons.qrc by its resource path (res/icons.h).
QIcon resourceIcon(const char* path);

// The desktop theme's icon of the same meaning as the picture at path, with the
// picture as the fallback; the picture alone where the theme has no such name.
QIcon themedIcon(const char* path);

// Icon 128, the program's own.
QIcon programIcon();

}  // namespace platform
