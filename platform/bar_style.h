// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

namespace platform {

// The application's style, with the pictures of the bars' extension buttons read
// only when one is drawn. The style reads them as the bars are made, and reading the
// first loads the icon theme and every image format plugin before the window's first
// paint; a bar shows its extension button only once it is too short for its buttons.
// Every other question goes to the style unchanged, and a picture once read is the
// style's own.
class BarStyle : public QProxyStyle {
    Q_OBJECT

  public:
    // The style of that name (as QStyleFactory knows it) with its bar pictures deferred.
    explicit BarStyle(const QString& key);
    // Over that style, which it takes.
    explicit BarStyle(QStyle* base);

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Puts BarStyle over the application's style, keeping the style the application would
// use (its -style option and the desktop's choice included); nothing when it is
// already there.
void useBarStyle();

}  // namespace platform
