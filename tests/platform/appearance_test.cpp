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

// Every text role of the dark look against the background it is drawn on, in every
// colour group a window shows; the light look is the style's own, as it always was.
TEST(Appearance, DarkTextsStandOutFromTheirBackgrounds) {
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
    const QPalette dark = platform::darkPalette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        for (const auto& pair : pairs) {
            EXPECT_GE(contrast(dark.color(group, pair.background), dark.color(group, pair.text)),
                      4.5)
                << "roles " << pair.background << "/" << pair.text;
        }
    }
    // Greyed texts are dimmer but still readable.
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        EXPECT_GE(contrast(dark.color(QPalette::Disabled, QPalette::Window),
                           dark.color(QPalette::Disabled, role)),
                  3.0)
            << role;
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
    // The portal's thread ends, and the portal with it, however the test ends.
    struct PortalThread : QThread {
        FakePortal* portal = new FakePortal;
        PortalThread() {
            portal->moveToThread(this);
            start();
        }
        ~PortalThread() override {
            quit();
            wait();
            delete portal;
        }
    } portalThread;
    FakePortal* portal = portalThread.portal;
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
        // Everything the portal sent before an answer of its reached the follower's
        // connection before that answer did.
        const auto delivered = [&client] {
            QDBusMessage read =
                QDBusMessage::createMethodCall(values::kPortalService, values::kPortalPath,
                                               values::kPortalInterface, values::kPortalRead);
            read << QString(values::kAppearanceNamespace) << QString(values::kColorSchemeKey);
            client.call(read);
            QApplication::processEvents();
        };
        int looks = 0;
        QObject::connect(&follower, &platform::AppearanceFollower::lookChanged,
                         [&looks](bool) { ++looks; });
        // The bus takes the follower's subscription in its own time: announce until it
        // is heard (a light preference, once heard, changes nothing more).
        for (int i = 0; i < 500 && looks == 0; ++i) {
            announce(values::kAppearanceNamespace, values::kPrefersLight);
            delivered();
        }
        ASSERT_EQ(looks, 1) << "the change was never heard";
        EXPECT_FALSE(follower.isDark());
        EXPECT_EQ(QApplication::palette().color(QPalette::Window), light);

        // Another namespace's color-scheme is not the appearance's.
        announce(QStringLiteral("org.gnome.desktop.interface"), values::kPrefersDark);
        delivered();
        EXPECT_FALSE(follower.isDark());
        EXPECT_EQ(looks, 1);

        // A fixed choice is not moved by the desktop.
        follower.setChoice(platform::Appearance::Light);
        announce(values::kAppearanceNamespace, values::kPrefersDark);
        delivered();
        EXPECT_FALSE(follower.isDark());
        EXPECT_EQ(follower.desktopPrefersDark(), true) << "but the preference is kept";
        follower.setChoice(platform::Appearance::FollowSystem);
        EXPECT_TRUE(follower.isDark());
        EXPECT_EQ(looks, 2);
        QDBusConnection::disconnectFromBus("window-side");
    }
    service.unregisterObject(values::kPortalPath);
    QDBusConnection::disconnectFromBus("portal-side");
}

}  // namespace

#include "appearance_test.moc"
