// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

namespace platform {

// Dialog units of a template font. One horizontal unit is a quarter of the font's
// average character width (the mean advance of A-Z and a-z, rounded), one vertical
// unit an eighth of its height; pixels are rounded to nearest.
class DialogUnits {
  public:
    // The font named by the template at its point size; a family the system lacks is
    // replaced by the first CJK font it has, so Chinese texts never show as boxes.
    DialogUnits(const char* fontName, int pointSize);
    explicit DialogUnits(const QFont& font);

    const QFont& font() const { return font_; }
    int baseX() const { return baseX_; }
    int baseY() const { return baseY_; }

    int toPixelsX(int du) const;
    int toPixelsY(int du) const;
    // Position and size converted each on its own, as dialog creation does.
    QRect toPixels(int x, int y, int width, int height) const;
    QSize toPixels(int width, int height) const;

  private:
    QFont font_;
    int baseX_ = 0;
    int baseY_ = 0;
};

// The family that stands in for one the system lacks.
QString fallbackDialogFamily();

// a * b / c rounded to nearest, halves away from zero.
int mulDiv(int a, int b, int c);

}  // namespace platform
