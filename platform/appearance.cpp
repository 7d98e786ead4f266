// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/appearance.h"

#include <QApplication>
#include <QDBusMessage>
#include <QDBusReply>
#include <QWidget>

#include "res/appearance_values.h"

namespace platform {
namespace {

namespace values = appearance_values;

// QColor::fromRgb drops the alpha byte of a QRgb, so each value is read as 0xRRGGBB and gives an
// opaque colour.
QColor rgb(unsigned value) { return QColor::fromRgb(static_cast<QRgb>(value)); }

// The palette the application had before any follower changed it: the light look.
const QPalette& lightPalette() {
    // Captured on the first call only. The constructor makes that call before it can switch to
    // dark, so later calls still return the palette from before any dark look.
    static const QPalette light = QApplication::palette();
    return light;
}

}  // namespace

// Starts from a default palette and sets each role for all colour groups.
QPalette darkPalette() {
    QPalette p;
    const auto set = [&p](QPalette::ColorRole role, unsigned value) {
        p.setColor(QPalette::All, role, rgb(value));
    };
    set(QPalette::Window, values::kDarkWindow);
    set(QPalette::WindowText, values::kDarkWindowText);
    set(QPalette::Base, values::kDarkBase);
    set(QPalette::AlternateBase, values::kDarkAlternateBase);
    set(QPalette::Text, values::kDarkText);
    set(QPalette::Button, values::kDarkButton);
    set(QPalette::ButtonText, values::kDarkButtonText);
    set(QPalette::BrightText, values::kDarkBrightText);
    set(QPalette::Highlight, values::kDarkHighlight);
    set(QPalette::HighlightedText, values::kDarkHighlightedText);
    set(QPalette::Link, values::kDarkLink);
    set(QPalette::LinkVisited, values::kDarkLink);
    set(QPalette::ToolTipBase, values::kDarkToolTipBase);
    set(QPalette::ToolTipText, values::kDarkToolTipText);
    set(QPalette::PlaceholderText, values::kDarkPlaceholderText);
    set(QPalette::Light, values::kDarkLight);
    set(QPalette::Midlight, values::kDarkMidlight);
    set(QPalette::Mid, values::kDarkMid);
    set(QPalette::Dark, values::kDarkDark);
    set(QPalette::Shadow, values::kDarkShadow);
    // Set after the roles for all groups, since those calls would overwrite these disabled-group
    // colours.
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
        p.setColor(QPalette::Disabled, role, rgb(values::kDarkDisabledText));
    p.setColor(QPalette::Disabled, QPalette::Highlight, rgb(values::kDarkMid));
    return p;
}

std::optional<bool> prefersDark(const QVariant& colorScheme) {
    QVariant value = colorScheme;
    // The portal's Read wraps the value in one more variant than its signal does.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    // Anything that is not a number, or a number other than the two known preferences, counts as
    // no preference.
    bool ok = false;
    const unsigned scheme = value.toUInt(&ok);
    if (!ok) return std::nullopt;
    if (scheme == values::kPrefersDark) return true;
    if (scheme == values::kPrefersLight) return false;
    return std::nullopt;
}

// With no session bus connection there is no read and no signal, so desktopDark_ stays empty and
// following the desktop means light.
AppearanceFollower::AppearanceFollower(Appearance choice, QDBusConnection bus, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), choice_(choice) {
    (void)lightPalette();
    if (bus_.isConnected()) {
        // The change's value type must be known before the slot is matched to it.
        qRegisterMetaType<QDBusVariant>();
        // Any sender: the path and interface are the portal's own.
        bus_.connect(QString(), QString::fromUtf8(values::kPortalPath),
                     QString::fromUtf8(values::kPortalInterface),
                     QString::fromUtf8(values::kPortalChanged), this,
                     SLOT(onSettingChanged(QString, QString, QDBusVariant)));
        // Connected before the first read, so a change the portal sends after it is followed too.
        readDesktop();
    }
    // The light look is the palette already in place.
    apply();
}

// Only a follower that left the application dark sets the palette back; a light one leaves it
// alone.
AppearanceFollower::~AppearanceFollower() {
    if (dark_) QApplication::setPalette(lightPalette());
}

void AppearanceFollower::readDesktop() {
    QDBusMessage read = QDBusMessage::createMethodCall(
        QString::fromUtf8(values::kPortalService), QString::fromUtf8(values::kPortalPath),
        QString::fromUtf8(values::kPortalInterface), QString::fromUtf8(values::kPortalRead));
    read << QString::fromUtf8(values::kAppearanceNamespace)
         << QString::fromUtf8(values::kColorSchemeKey);
    // A blocking call bounded by the timeout. An error reply, a timeout or a reply with no
    // arguments leaves the last known preference as it was.
    const QDBusMessage reply = bus_.call(read, QDBus::Block, values::kPortalReadTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
        desktopDark_ = prefersDark(reply.arguments().front());
}

void AppearanceFollower::onSettingChanged(const QString& group, const QString& key,
                                          const QDBusVariant& value) {
    // The portal's change signal covers every setting, so any group or key but the colour scheme
    // is ignored.
    if (group != QString::fromUtf8(values::kAppearanceNamespace) ||
        key != QString::fromUtf8(values::kColorSchemeKey))
        return;
    desktopDark_ = prefersDark(value.variant());
    apply();
}

void AppearanceFollower::setChoice(Appearance choice) {
    choice_ = choice;
    apply();
}

void AppearanceFollower::apply() {
    bool dark = false;
    switch (choice_) {
        case Appearance::FollowSystem:
            // An empty preference, from no portal or no stated scheme, follows as light.
            dark = desktopDark_.value_or(false);
            break;
        case Appearance::Light:
            break;
        case Appearance::Dark:
            dark = true;
            break;
    }
    // dark_ starts false, so a first apply that lands on light neither resets the palette nor
    // emits lookChanged.
    if (dark == dark_) return;
    dark_ = dark;
    QApplication::setPalette(dark ? darkPalette() : lightPalette());
    emit lookChanged(dark);
}

}  // namespace platform
