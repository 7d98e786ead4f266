// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QPalette>
#include <optional>

namespace platform {

// What the window looks like: as the desktop prefers, or light or dark whatever it
// prefers. The numbers are what the per-user store keeps.
enum class Appearance { FollowSystem = 0, Light = 1, Dark = 2 };

// The application's palette for a dark look; every role's text stands out from its
// background.
QPalette darkPalette();

// Applies the chosen look to the whole application and, while the choice is to follow
// the desktop, the colour-scheme preference of the freedesktop settings portal: read
// once when made, then followed as the portal announces changes. Without a portal, or
// with no preference, following the desktop is light. Light is the palette the
// application had when the first follower was made.
class AppearanceFollower : public QObject {
    Q_OBJECT

  public:
    explicit AppearanceFollower(Appearance choice,
                                QDBusConnection bus = QDBusConnection::sessionBus(),
                                QObject* parent = nullptr);
    // The light look comes back with the follower's end.
    ~AppearanceFollower() override;

    void setChoice(Appearance choice);
    Appearance choice() const { return choice_; }
    // What the desktop said last: dark, light, or nothing.
    std::optional<bool> desktopPrefersDark() const { return desktopDark_; }
    bool isDark() const { return dark_; }

  signals:
    // The look changed between light and dark.
    void lookChanged(bool dark);

  private slots:
    void onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

  private:
    void readDesktop();
    void apply();

    QDBusConnection bus_;
    Appearance choice_;
    std::optional<bool> desktopDark_;
    bool dark_ = false;
};

// The preference a color-scheme value states: dark, light, or none.
std::optional<bool> prefersDark(const QVariant& colorScheme);

}  // namespace platform
