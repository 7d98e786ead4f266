#pragma once

#include <QIcon>

namespace platform {

// A picture of res/icons.qrc by its resource path (res/icons.h).
QIcon resourceIcon(const char* path);

// Icon 128, the program's own.
QIcon programIcon();

}  // namespace platform
