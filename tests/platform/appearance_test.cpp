// SPDX-License-Identifier: GPL-3.0-or-later
// The light and dark looks: the desktop's preference read from the settings portal over
// a real, private D-Bus, followed when it changes, and palettes whose texts stand out.

#include "platform/appearance.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <memory>

#include "res/appearance_values.h"

namespace {

namespace values = appearance_values;

double luminance(const QColor& c) {
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Appearance, ColourSchemeValuesMeanWhatThePortalSays) {
    const struct {
        const char* name;
        QVariant value;
        std::optional<bool> dark;
    } rows[] = {
        {"dark", QVariant(1u), true},
        {"light", QVariant(2u), false},
        {"no preference", QVariant(0u), std::nullopt},
        {"unknown number", QVariant(7u), std::nullopt},
        {"wrapped as Read answers",
         QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(1u))))), true},
        {"wrapped once", QVariant::fromValue(QDBusVariant(QVariant(2u))), false},
        {"not a number", QVariant(QStringLiteral("dark")), std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(platform::prefersDark(row.value), row.dark) << row.name;
}

// Every text role against the background it is drawn on, in both looks and every
// colour group a window shows.
TEST(Appearance, TextsStandOutFromTheirBackgroundsInBothLooks) {
    const struct {
        QPalette::ColorRole background, text;
    } pairs[] = {
        {QPalette::Window, QPalette::WindowText},
        {QPalette::Base, QPalette::Text},
        {QPalette::AlternateBase, QPalette::Text},
        {QPalette::Button, QPalette::ButtonText},
        {QPalette::Highlight, QPalette::HighlightedText},
        {QPalette::ToolTipBase, QPalette::ToolTipText},
    };
    const QPalette light = QApplication::palette();
    const QPalette dark = platform::darkPalette();
    for (const auto& [name, palette] : {std::pair{"light", light}, std::pair{"dark", dark}}) {
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            for (const auto& pair : pairs) {
                EXPECT_GE(contrast(palette.color(group, pair.background),
                                   palette.color(group, pair.text)),
                          4.5)
                    << name << " roles " << pair.background << "/" << pair.text;
            }
        }
        // Greyed texts are dimmer but still readable.
        EXPECT_GE(contrast(palette.color(QPalette::Disabled, QPalette::Window),
                           palette.color(QPalette::Disabled, QPalette::WindowText)),
                  2.5)
            << name;
    }
    EXPECT_LT(dark.color(QPalette::Window).lightness(), 80);
    EXPECT_LT(dark.color(QPalette::Base).lightness(), 80);
}

TEST(Appearance, AFixedChoiceSetsThePaletteAndTheEndPutsLightBack) {
    const QColor light = QApplication::palette().color(QPalette::Window);
    {
        platform::AppearanceFollower follower(platform::Appearance::Dark, QDBusConnection(""));
        EXPECT_TRUE(follower.isDark());
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(values::kDarkWindow));
        follower.setChoice(platform::Appearance::Light);
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), light);
        follower.setChoice(platform::Appearance::FollowSystem);  // no desktop: light
        EXPECT_FALSE(follower.isDark());
        follower.setChoice(platform::Appearance::Dark);
    }
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), light);
}

// The settings portal on a private bus: answers Read with the scheme it holds and
// announces a change as the real one does. It lives on a thread of its own, since the
// follower waits for the answer without running the event loop.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

  public:
    unsigned scheme = values::kPrefersDark;

  public slots:
    QDBusVariant Read(const QString& group, const QString& key) {
        const unsigned value =
            group == values::kAppearanceNamespace && key == values::kColorSchemeKey ? scheme : 0;
        // Read answers the value wrapped in one more variant.
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(value))));
    }
};

struct PrivateBus {
    QProcess daemon;
    QString address;
    PrivateBus() {
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"),
                      QStringLiteral("--print-address=1")});
        if (!daemon.waitForStarted()) return;
        while (address.isEmpty() && daemon.waitForReadyRead())
            address = QString::fromUtf8(daemon.readLine()).trimmed();
    }
    ~PrivateBus() {
        daemon.kill();
        daemon.waitForFinished();
    }
};

TEST(AppearancePortal, TheDesktopsPreferenceIsReadAtStartAndFollowed) {
    PrivateBus bus;
    if (bus.address.isEmpty()) GTEST_SKIP() << "dbus-daemon cannot start here";
    QDBusConnection service = QDBusConnection::connectToBus(bus.address, "portal-side");
    ASSERT_TRUE(service.isConnected());
    QThread portalThread;
    auto* portal = new FakePortal;
    portal->moveToThread(&portalThread);
    portalThread.start();
    ASSERT_TRUE(
        service.registerObject(values::kPortalPath, portal, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(values::kPortalService));

    const QColor light = QApplication::palette().color(QPalette::Window);
    {
        QDBusConnection client = QDBusConnection::connectToBus(bus.address, "window-side");
        platform::AppearanceFollower follower(platform::Appearance::FollowSystem, client);
        EXPECT_EQ(follower.desktopPrefersDark(), true);
        EXPECT_TRUE(follower.isDark());
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(values::kDarkWindow));

        const auto announce = [&service](const QString& group, unsigned value) {
            QDBusMessage changed = QDBusMessage::createSignal(
                values::kPortalPath, values::kPortalInterface, values::kPortalChanged);
            changed << group << QString(values::kColorSchemeKey)
                    << QVariant::fromValue(QDBusVariant(QVariant(value)));
            service.send(changed);
        };
        int looks = 0;
        QObject::connect(&follower, &platform::AppearanceFollower::lookChanged,
                         [&looks](bool) { ++looks; });
        const auto waitForLook = [&looks](int n) {
            for (int i = 0; i < 200 && looks < n; ++i) QTest::qWait(10);
        };
        announce(QStringLiteral("org.gnome.desktop.interface"), values::kPrefersLight);
        announce(values::kAppearanceNamespace, values::kPrefersLight);
        waitForLook(1);
        EXPECT_EQ(looks, 1) << "only the appearance namespace counts";
        EXPECT_FALSE(follower.isDark());
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), light);

        // A fixed choice is not moved by the desktop.
        follower.setChoice(platform::Appearance::Light);
        announce(values::kAppearanceNamespace, values::kPrefersDark);
        announce(values::kAppearanceNamespace, values::kPrefersDark);
        QTest::qWait(100);
        EXPECT_FALSE(follower.isDark());
        EXPECT_EQ(follower.desktopPrefersDark(), true) << "but the preference is kept";
        follower.setChoice(platform::Appearance::FollowSystem);
        EXPECT_TRUE(follower.isDark());
        QDBusConnection::disconnectFromBus("window-side");
    }
    service.unregisterObject(values::kPortalPath);
    QDBusConnection::disconnectFromBus("portal-side");
    portalThread.quit();
    portalThread.wait();
    delete portal;
}

}  // namespace

#include "appearance_test.moc"
