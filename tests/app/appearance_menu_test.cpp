// SPDX-License-Identifier: GPL-3.0-or-later
// 视图 → 外观: follow the desktop, light or dark; the choice is the user's and holds at
// the next start.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QToolBar>

#include "app/app_host.h"
#include "platform/appearance.h"
#include "platform/command_target.h"
#include "platform/menu_builder.h"
#include "res/appearance_values.h"
#include "res/ids.h"
#include "res/settings_keys.h"

namespace {

TEST(AppearanceMenu, TheChoiceShowsAtOnceIsCheckedAndHoldsAtTheNextStart) {
    const QColor light = QApplication::palette().color(QPalette::Window);
    const QColor dark(appearance_values::kDarkWindow);
    const struct {
        const char* name;
        int command;
        QColor window;
        int stored;
    } rows[] = {
        {"dark", ids::kAppearanceDark, dark, 2},
        {"light", ids::kAppearanceLight, light, 1},
        // No desktop preference here (no portal): light.
        {"follow the desktop", ids::kAppearanceSystem, light, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir userDir;
        {
            AppHost host;
            ASSERT_TRUE(host.start());
            EXPECT_TRUE(host.checked(ids::kAppearanceSystem)) << "the first start follows";
            host.action(row.command)->trigger();
            EXPECT_EQ(QApplication::palette().color(QPalette::Window), row.window);
            for (int id : {ids::kAppearanceSystem, ids::kAppearanceLight, ids::kAppearanceDark})
                EXPECT_EQ(host.checked(id), id == row.command) << id;
            EXPECT_EQ(host.userStore.value(settings::kAppearanceKey).toInt(), row.stored);
            // The next start, with the same per-user store.
            QSettings copy(userDir.filePath("user.ini"), QSettings::IniFormat);
            copy.setValue(settings::kAppearanceKey, host.userStore.value(settings::kAppearanceKey));
            copy.sync();
        }
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), light)
            << "the end puts light back";
        AppHost again;
        again.userStore.setValue(settings::kAppearanceKey,
                                 QSettings(userDir.filePath("user.ini"), QSettings::IniFormat)
                                     .value(settings::kAppearanceKey));
        ASSERT_TRUE(again.start());
        EXPECT_TRUE(again.checked(row.command));
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), row.window);
    }
}

// What a picture shows against the window's colour: how many of its pixels are seen,
// whether any has a colour, and how far the most distinct one stands from the window.
struct Seen {
    int visible = 0;
    bool coloured = false;
    int greyAlphaFaults = 0;  // pixels not grey, or more opaque than half the normal one
    int strongest = 0;        // the largest difference from the window, 0..255
};

Seen look(const QImage& picture, const QImage& normal, QColor window) {
    Seen seen;
    const QImage a = picture.convertToFormat(QImage::Format_ARGB32);
    const QImage n = normal.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const int alpha = qAlpha(p);
            if (alpha == 0) continue;
            ++seen.visible;
            seen.coloured = seen.coloured || qRed(p) != qGreen(p) || qGreen(p) != qBlue(p);
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p) || alpha * 2 > qAlpha(n.pixel(x, y)))
                ++seen.greyAlphaFaults;
            const int over = (qGray(p) * alpha + qGray(window.rgb()) * (255 - alpha)) / 255;
            seen.strongest = std::max(seen.strongest, std::abs(over - qGray(window.rgb())));
        }
    }
    return seen;
}

int colouredPixels(const QImage& image) {
    const QImage a = image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            n += std::max({qRed(p), qGreen(p), qBlue(p)}) -
                     std::min({qRed(p), qGreen(p), qBlue(p)}) >
                 8;
        }
    }
    return n;
}

// A greyed tool bar button reads as disabled in either look and at either scale: every
// button's disabled picture is a faded grey, still to be made out against the window,
// and the greyed button on screen shows no colour where an enabled one does. The look
// is switched while the window runs, as a user does.
TEST(AppearanceToolBar, DisabledButtonsAreAFadedGreyInBothLooksAndScales) {
    AppHost host;
    ASSERT_TRUE(host.start());
    host.frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.frame()));
    QApplication::processEvents();
    QToolBar* bar = host.frame().toolBar();
    platform::refreshCommandStates(bar->actions(), host.frame());
    std::vector<QAction*> buttons;
    QAction* disabled = nullptr;
    QAction* enabled = nullptr;
    for (QAction* a : bar->actions()) {
        if (a->isSeparator() || a->icon().isNull()) continue;
        buttons.push_back(a);
        if (!a->isEnabled() && disabled == nullptr) disabled = a;
        if (a->isEnabled() && enabled == nullptr) enabled = a;
    }
    ASSERT_NE(disabled, nullptr);
    ASSERT_NE(enabled, nullptr);
    const struct {
        const char* name;
        int command;
    } looks[] = {{"light", ids::kAppearanceLight},
                 {"dark", ids::kAppearanceDark},
                 {"light again", ids::kAppearanceLight}};
    for (const auto& row : looks) {
        host.action(row.command)->trigger();
        QApplication::processEvents();
        const QColor window = QApplication::palette().color(QPalette::Window);
        for (const qreal scale : {1.0, 2.0}) {
            for (QAction* button : buttons) {
                SCOPED_TRACE(std::string(row.name) + " at scale " + std::to_string(scale) + ", " +
                             button->toolTip().toStdString());
                const QSize size = bar->iconSize();
                const QImage normal = button->icon().pixmap(size, scale, QIcon::Normal).toImage();
                const QImage greyed = button->icon().pixmap(size, scale, QIcon::Disabled).toImage();
                ASSERT_EQ(greyed.size(), normal.size());
                EXPECT_EQ(greyed.size(), size * scale);
                EXPECT_EQ(greyed.devicePixelRatio(), scale);
                const Seen off = look(greyed, normal, window);
                EXPECT_GT(off.visible, 0);
                EXPECT_FALSE(off.coloured);
                EXPECT_EQ(off.greyAlphaFaults, 0) << "grey, and at most half as opaque";
                EXPECT_GE(off.strongest, 30) << "still to be made out against the window";
                EXPECT_TRUE(look(normal, normal, window).coloured) << "the normal one has colour";
            }
        }
        // On screen: the greyed button shows no colour, the enabled one does.
        EXPECT_EQ(colouredPixels(bar->widgetForAction(disabled)->grab().toImage()), 0) << row.name;
        EXPECT_GT(colouredPixels(bar->widgetForAction(enabled)->grab().toImage()), 0) << row.name;
    }
}

}  // namespace
