// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/resource_icons.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QPixmap>
#include <QToolBar>

#include "platform/tool_bar_builder.h"
#include "recording_target.h"

namespace {

// At a device pixel ratio of 2 every button gets twice the pixels of its size: a
// picture of fixed size would stay at its own (Qt does not blow pictures up).
TEST(ResourceIcons, ToolBarImagesAreSharpAtDevicePixelRatioTwo) {
    RecordingTarget target;
    QToolBar bar;
    platform::buildToolBar(bar, target);
    const QSize size = bar.iconSize();
    for (QAction* button : bar.actions()) {
        if (button->isSeparator()) continue;
        const QPixmap single = button->icon().pixmap(size, 1.0);
        const QPixmap twice = button->icon().pixmap(size, 2.0);
        EXPECT_EQ(single.size(), size) << button->data().toInt();
        ASSERT_EQ(twice.size(), size * 2) << button->data().toInt();
        EXPECT_EQ(twice.devicePixelRatio(), 2.0);
    }
}

TEST(ResourceIcons, ProgramIconDrawsAtEveryDesktopSize) {
    const QIcon icon = platform::programIcon();
    for (int side : {16, 32, 48, 64, 128, 256}) {
        const QPixmap picture = icon.pixmap(QSize(side, side), 1.0);
        EXPECT_EQ(picture.size(), QSize(side, side)) << side;
        // Drawn, not empty: the middle is opaque.
        EXPECT_EQ(picture.toImage().pixelColor(side / 2, side / 2).alpha(), 255) << side;
    }
}

}  // namespace
