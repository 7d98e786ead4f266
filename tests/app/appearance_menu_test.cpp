// SPDX-License-Identifier: GPL-3.0-or-later
// 视图 → 外观: follow the desktop, light or dark; the choice is the user's and holds at
// the next start.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "app/app_host.h"
#include "platform/appearance.h"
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

}  // namespace
