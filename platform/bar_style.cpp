// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/bar_style.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <optional>

namespace platform {
namespace {

// A standard picture that asks its style for itself on first use. The base style may
// go before that (the application's style replaced): the application's style then
// answers.
class DeferredStandardIcon : public QIconEngine {
  public:
    // base may be null; the application's style is then asked when the picture is first needed.
    DeferredStandardIcon(const QStyle* base, QStyle::StandardPixmap which,
                         Qt::LayoutDirection direction)
        : base_(base), which_(which), direction_(direction) {}

    // Every drawing and size query goes through icon(), so the style's standardIcon runs only on
    // the first of them, not when the bar is made.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        // The device pixel ratio is passed on, so high-DPI screens get a picture at their scale.
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    // A fixed key naming this engine type; it is the same for every pixmap and direction.
    QString key() const override { return QStringLiteral("crvn-deferred-standard"); }
    QString iconName() override { return icon().name(); }
    // A copy made after the first use keeps the picture already read; one made before reads its
    // own.
    QIconEngine* clone() const override {
        auto* copy = new DeferredStandardIcon(base_, which_, direction_);
        copy->icon_ = icon_;
        return copy;
    }

  private:
    // Reads the picture once and keeps it in icon_; later calls return the same QIcon.
    const QIcon& icon() {
        if (!icon_) {
            const QStyle* style = base_;
            if (style == nullptr) {
                style = QApplication::style();
                // Asking a BarStyle would only hand back another deferred engine, so its base
                // style answers instead.
                if (const auto* bars = qobject_cast<const BarStyle*>(style))
                    style = bars->baseStyle();
            }
            QStyleOption option;
            // The style gets the layout direction captured when the icon was requested, because by
            // now the requesting widget may be gone.
            option.direction = direction_;
            icon_ = style->standardIcon(which_, &option, nullptr);
        }
        return *icon_;
    }

    // QPointer turns null when the base style is deleted, which sends icon() to the application's
    // style.
    QPointer<const QStyle> base_;
    QStyle::StandardPixmap which_;
    Qt::LayoutDirection direction_;
    // Empty until the first use.
    std::optional<QIcon> icon_;
};

}  // namespace

BarStyle::BarStyle(const QString& key) : QProxyStyle(key) {}

BarStyle::BarStyle(QStyle* base) : QProxyStyle(base) {}

QIcon BarStyle::standardIcon(StandardPixmap which, const QStyleOption* option,
                             const QWidget* widget) const {
    // Only the two toolbar extension pictures are deferred; every other request goes straight to
    // the base style.
    if (which != SP_ToolBarHorizontalExtensionButton && which != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(which, option, widget);
    // The direction comes from option, else widget, else the application, and is fixed now because
    // the picture is made later.
    const Qt::LayoutDirection direction = option != nullptr   ? option->direction
                                          : widget != nullptr ? widget->layoutDirection()
                                                              : QGuiApplication::layoutDirection();
    // The QIcon owns the engine.
    return QIcon(new DeferredStandardIcon(baseStyle(), which, direction));
}

void useBarStyle() {
    const QStyle* current = QApplication::style();
    // Returns when there is no style or BarStyle is already there, so repeated calls do not stack
    // proxies.
    if (current == nullptr || qobject_cast<const BarStyle*>(current) != nullptr) return;
    const QString key = current->name();
    // The name is how the style is made anew through QProxyStyle(key); with no name there is
    // nothing to recreate.
    if (key.isEmpty()) return;
    // QApplication takes the new style.
    QApplication::setStyle(new BarStyle(key));
}

}  // namespace platform
