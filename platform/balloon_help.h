// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QTimer>
#include <QWidget>

class QLabel;

// A small frameless tip window that sits at an anchor point on the screen and closes
// itself when its time-out runs out. The object outlives its window: launch shows it
// again.
class CBalloonHelp : public QWidget {
    Q_OBJECT

  public:
    explicit CBalloonHelp(QWidget* parent = nullptr);

    // Shows the balloon with its top-left corner at anchor (screen coordinates). A
    // time-out of 0 keeps it open until setTimeout or close.
    void launch(const QString& title, const QString& content, QPoint anchor, bool topmost,
                int timeoutMs);
    // Starts the close countdown of a shown balloon anew; 0 stops it.
    void setTimeout(int timeoutMs);
    // Replaces the text of a shown balloon and lays it out again.
    void setContent(const QString& content);
    // Places a shown balloon at a new anchor.
    void moveAnchor(QPoint anchor);
    bool isShown() const { return isVisible(); }

    QString content() const;
    QString title() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void placeAt(QPoint anchor);

    QLabel* title_;
    QLabel* content_;
    QTimer closeTimer_;
};
