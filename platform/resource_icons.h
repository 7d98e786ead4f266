// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QImage>

namespace platform {

// A picture of res/icons.qrc by its resource path (res/icons.h).
QIcon resourceIcon(const char* path);

// The desktop theme's icon of the same meaning as the picture at path, with the
// picture as the fallback; the picture alone where the theme has no such name.
QIcon themedIcon(const char* path);

// The icon at size, at every scale of appearance_values::kIconScales, its disabled
// look a faded grey of its normal one (fadedGrey). The style's own disabled look is a
// grey as opaque as the picture, about as bright as it on a dark window, and is kept
// by size alone: the grey made in the light look stays on after a switch to dark.
QIcon greyIfDisabled(const QIcon& base, QSize size);
// Each pixel's grey lifted to appearance_values::kDisabledIconGreyFloor, at
// kDisabledIconOpacityPercent of its opacity.
QImage fadedGrey(const QImage& normal);

// Icon 128, the program's own.
QIcon programIcon();
// The program's icon as its windows carry it: the pictures of icons::kWindowIconSizes.
QIcon windowIcon();

}  // namespace platform
