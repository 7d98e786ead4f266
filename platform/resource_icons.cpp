// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/resource_icons.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QString>

#include "res/appearance_values.h"
#include "res/icons.h"

// The pictures live in a static library; nothing else would make the linker keep
// their registration.
static void registerIcons() {
    // The lambda runs once, on the first call (a function-local static), so each resource file is
    // registered a single time however many icons are made.
    static const bool registered = [] {
        Q_INIT_RESOURCE(icons);
        Q_INIT_RESOURCE(window_icon);
        return true;
    }();
    (void)registered;
}

namespace platform {

QImage fadedGrey(const QImage& normal) {
    // Converting to ARGB32 first makes every scan line an array of QRgb, which the
    // reinterpret_cast below relies on; the copy leaves normal as it was.
    QImage image = normal.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int floor = appearance_values::kDisabledIconGreyFloor;
            // Grey 0..255 is mapped linearly onto floor..255. With floor 64: black (0) becomes 64
            // and white stays 255 (64 + 255*191/255); an opaque alpha of 255 at 50 per cent
            // becomes 127 by integer division.
            const int grey = floor + qGray(line[x]) * (255 - floor) / 255;
            const int alpha =
                qAlpha(line[x]) * appearance_values::kDisabledIconOpacityPercent / 100;
            line[x] = qRgba(grey, grey, grey, alpha);
        }
    }
    return image;
}

// For each listed scale the normal pixmap and its faded copy are added as a pair; a scale the base
// cannot draw is skipped, so a base with no pictures gives an empty icon.
QIcon greyIfDisabled(const QIcon& base, QSize size) {
    QIcon icon;
    for (const qreal scale : appearance_values::kIconScales) {
        const QPixmap normal = base.pixmap(size, scale, QIcon::Normal);
        if (normal.isNull()) continue;
        QPixmap faded = QPixmap::fromImage(fadedGrey(normal.toImage()));
        // The faded copy gets the normal pixmap's ratio so that both are filed under the same
        // scale and drawn at the same size.
        faded.setDevicePixelRatio(normal.devicePixelRatio());
        icon.addPixmap(normal, QIcon::Normal);
        icon.addPixmap(faded, QIcon::Disabled);
    }
    return icon;
}

// Registration comes first so that the resource path can be found.
QIcon resourceIcon(const char* path) {
    registerIcons();
    return QIcon(QString::fromUtf8(path));
}

QIcon themedIcon(const char* path) {
    const std::string_view theme = icons::themeNameOf(path);
    // An empty theme name means there is no theme counterpart; otherwise the resource picture is
    // the fallback when the desktop theme lacks that name.
    if (theme.empty()) return resourceIcon(path);
    return QIcon::fromTheme(QString::fromUtf8(theme.data(), static_cast<qsizetype>(theme.size())),
                            resourceIcon(path));
}

QIcon programIcon() { return resourceIcon(icons::kProgram); }

QIcon windowIcon() {
    registerIcons();
    QIcon icon;
    // Each size is read from "<folder><side>.png" and added as its own pixmap.
    for (const int side : icons::kWindowIconSizes) {
        // Read as PNG and nothing else: a reader free to guess would first load every
        // image format plugin to ask whether it reads this file.
        QImageReader reader(QString::fromUtf8(icons::kWindowIconFolder) + QString::number(side) +
                                QStringLiteral(".png"),
                            "png");
        // With detection off, the reader keeps the "png" format given to it above.
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

}  // namespace platform
