// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/balloon_help.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Padding in pixels between the painted rounded frame and the labels, on every side.
constexpr int kMarginPx = 6;
constexpr int kCornerRadiusPx = 4;

}  // namespace

// Qt::ToolTip gives a frameless top-level tip window even when a parent is passed. Both labels are
// children, so they go with the balloon.
CBalloonHelp::CBalloonHelp(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint),
      title_(new QLabel(this)),
      content_(new QLabel(this)) {
    // Showing the balloon never takes focus from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Keeps the corners outside the rounded rectangle drawn in paintEvent see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    QPalette colours = palette();
    // The labels draw with WindowText, so it takes the tooltip text colour that paintEvent also
    // uses for the frame pen.
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    // Stays hidden until launch gets a non-empty title, so an untitled balloon has no blank first
    // row.
    title_->hide();
    // Plain text shows a content with '<' or '&' literally instead of reading it as rich text.
    content_->setTextFormat(Qt::PlainText);
    title_->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMarginPx, kMarginPx, kMarginPx, kMarginPx);
    layout->addWidget(title_);
    layout->addWidget(content_);
    closeTimer_.setSingleShot(true);
    // close only hides the widget, so the same object can be launched again after the time-out.
    connect(&closeTimer_, &QTimer::timeout, this, &QWidget::close);
}

// Order matters: texts before adjustSize so the size fits them, the size before placeAt because
// clamping uses width and height, and show before setTimeout because the countdown starts only on
// a shown balloon.
void CBalloonHelp::launch(const QString& title, const QString& content, QPoint anchor, bool topmost,
                          int timeoutMs) {
    // Changing a window flag on a shown window hides it; show below brings it back.
    setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    title_->setText(title);
    title_->setVisible(!title.isEmpty());
    content_->setText(content);
    adjustSize();
    placeAt(anchor);
    show();
    setTimeout(timeoutMs);
}

void CBalloonHelp::setTimeout(int timeoutMs) {
    // Stopping first makes a new time-out replace the remaining time; zero or a negative value
    // leaves the balloon open.
    closeTimer_.stop();
    if (timeoutMs > 0 && isShown()) closeTimer_.start(timeoutMs);
}

void CBalloonHelp::setContent(const QString& content) {
    if (!isShown()) return;
    // pos() is the already clamped corner, not the anchor first given, so a balloon that grows is
    // clamped again from where it stands.
    const QPoint anchor = pos();
    content_->setText(content);
    adjustSize();
    placeAt(anchor);
}

void CBalloonHelp::moveAnchor(QPoint anchor) {
    if (isShown()) placeAt(anchor);
}

QString CBalloonHelp::content() const { return content_->text(); }

QString CBalloonHelp::title() const { return title_->text(); }

void CBalloonHelp::placeAt(QPoint anchor) {
    // Keep the whole balloon on the screen of its anchor.
    QPoint topLeft = anchor;
    // screenAt gives null for a point on no screen; the anchor is then used as it is.
    if (const QScreen* screen = QGuiApplication::screenAt(anchor)) {
        const QRect area = screen->availableGeometry();
        // right() is left + width - 1, hence the + 1. With area x 0..1919, width 200 and anchor x
        // 1800: min(1800, 1720) = 1720. When the balloon is wider than the area, max wins and its
        // left edge stays on screen.
        topLeft.setX(std::max(area.left(), std::min(topLeft.x(), area.right() - width() + 1)));
        topLeft.setY(std::max(area.top(), std::min(topLeft.y(), area.bottom() - height() + 1)));
    }
    move(topLeft);
}

void CBalloonHelp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.setBrush(palette().color(QPalette::ToolTipBase));
    // The half-pixel inset puts the 1-pixel antialiased pen inside the widget rectangle, so the
    // outline is not clipped at the edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadiusPx,
                            kCornerRadiusPx);
}
