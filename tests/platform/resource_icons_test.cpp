// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/resource_icons.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QPixmap>
#include <QToolBar>
#include <cstdlib>

#include "platform/tool_bar_builder.h"
#include "recording_target.h"
#include "res/icons.h"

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

// The window carries the program icon as pictures drawn at build time: one of each size
// a window manager is given, and the same drawing as the SVG, not a stale or wrong file.
TEST(ResourceIcons, WindowIconIsTheProgramIconAtTheWindowManagerSizes) {
    const QIcon window = platform::windowIcon();
    QList<QSize> expected;
    for (const int side : icons::kWindowIconSizes) expected.push_back(QSize(side, side));
    EXPECT_EQ(window.availableSizes(), expected);
    const QIcon program = platform::programIcon();
    for (const int side : icons::kWindowIconSizes) {
        const QSize size(side, side);
        const QImage drawn =
            window.pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage scalable =
            program.pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(drawn.size(), size) << side;
        ASSERT_EQ(scalable.size(), size) << side;
        // Two renderers smooth edges apart; the same picture stays within a few levels
        // on average, where another picture or a blank is tens of levels off.
        long long difference = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const QRgb a = drawn.pixel(x, y);
                const QRgb b = scalable.pixel(x, y);
                difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                              std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
            }
        }
        EXPECT_LT(static_cast<double>(difference) / (side * side * 4), 8.0) << side;
        EXPECT_EQ(drawn.pixelColor(side / 2, side / 2).alpha(), 255) << side;
    }
}

}  // namespace
