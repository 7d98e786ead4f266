// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog_units.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace platform {
namespace {

// CJK families in order of preference; the first one installed stands in.
constexpr std::array<const char*, 4> kFallbackFamilies{"WenQuanYi Micro Hei", "Noto Sans CJK SC",
                                                       "Noto Sans SC", "Droid Sans Fallback"};

// The fallback replaces the family only when the named one is missing and some fallback is
// installed; otherwise the missing name stays and Qt picks its own substitute.
QFont templateFont(const char* name, int pointSize) {
    QString family = QString::fromUtf8(name);
    if (!QFontDatabase::hasFamily(family)) {
        const QString fallback = fallbackDialogFamily();
        if (!fallback.isEmpty()) family = fallback;
    }
    QFont font(family);
    font.setPointSize(pointSize);
    return font;
}

}  // namespace

QString fallbackDialogFamily() {
    for (const char* family : kFallbackFamilies) {
        if (QFontDatabase::hasFamily(QString::fromUtf8(family))) return QString::fromUtf8(family);
    }
    return {};
}

// Example: mulDiv(5, 7, 4) gives (35 + 2) / 4 = 9, and mulDiv(-6, 1, 4) gives -((6 + 2) / 4) = -2,
// so -1.5 rounds away from zero. The 64-bit product avoids int overflow, and a zero divisor
// returns 0 instead of dividing.
int mulDiv(int a, int b, int c) {
    if (c == 0) return 0;
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = std::llabs(c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude = (std::llabs(product) + half) / std::llabs(c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

DialogUnits::DialogUnits(const char* fontName, int pointSize)
    : DialogUnits(templateFont(fontName, pointSize)) {}

DialogUnits::DialogUnits(const QFont& font) : font_(font) {
    const QFontMetrics metrics(font_);
    const int alphabet = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The 52 letters span twice the average width per 26, so this rounds the average: 390 px gives
    // 390 / 26 = 15 and (15 + 1) / 2 = 8, an average of 7.5 rounded up.
    baseX_ = (alphabet / 26 + 1) / 2;
    baseY_ = metrics.height();
}

// Example: with baseX 7, 10 du is 70 / 4 = 17.5, rounded to 18 px.
int DialogUnits::toPixelsX(int du) const { return mulDiv(du, baseX_, 4); }
int DialogUnits::toPixelsY(int du) const { return mulDiv(du, baseY_, 8); }

QRect DialogUnits::toPixels(int x, int y, int width, int height) const {
    // Because x and width are rounded separately, the right edge can lie one pixel off from
    // converting x + width directly.
    return {toPixelsX(x), toPixelsY(y), toPixelsX(width), toPixelsY(height)};
}

QSize DialogUnits::toPixels(int width, int height) const {
    return {toPixelsX(width), toPixelsY(height)};
}

}  // namespace platform
