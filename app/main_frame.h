// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

#include "platform/command_target.h"

class CHLVT_EditView;
class QLabel;
class QMenu;
class QToolBar;

// The main window: menu 128, tool bar 128, the status bar with its four panes, and
// the view as its central widget. Commands go to the view first, then to the target
// behind the frame (the application), then to the frame's own.
class CMainFrame : public QMainWindow, public platform::CommandTarget {
    Q_OBJECT

  public:
    explicit CMainFrame(platform::CommandTarget& application, QWidget* parent = nullptr);
    ~CMainFrame() override;

    void setView(CHLVT_EditView* view);
    // Shrinks the frame to the free area of its screen, less room for the window
    // manager's decorations, where it would not fit: the first size at a large scale
    // would otherwise run past the screen's edges.
    void fitOnScreen();
    CHLVT_EditView* view() const { return view_; }

    bool OnCommand(int id) override;
    void OnUpdateCommand(int id, platform::CommandState& state) override;

    // The message pane's text.
    void setMessageText(const QString& text);
    QString messageText() const;
    // Shows text in the message pane for a while, then the idle text.
    void showTransientStatus(const QString& text);
    // The frame's own texts again in the current script: the idle text when it shows,
    // the tool bar's tips.
    void showInScript();
    // The pane that names the loaded save's type; hidden while empty.
    void setSaveTypeText(const QString& text);

    // Runs work on a thread of its own behind a busy dialog showing text; the view
    // does not paint meanwhile, for work may change the save it shows.
    void runBusy(const QString& text, const std::function<void()>& work);

    // Asked before the window closes; false keeps it open.
    void setCloseGuard(std::function<bool()> guard) { closeGuard_ = std::move(guard); }
    // Work that waits for the first paint: it runs right after it, with the pictures.
    void setAfterFirstPaint(std::function<void()> work) { afterFirstPaint_ = std::move(work); }
    // Gets the file of a save dropped onto the window, as the file system's bytes.
    void setDropHandler(std::function<void(const std::string&)> handler) {
        dropHandler_ = std::move(handler);
    }

    // The popup that holds the recent-file entries.
    QMenu* fileMenu() const { return fileMenu_; }
    QToolBar* toolBar() const { return toolBar_; }
    // The status pane with that id (0 for the message pane), or null.
    QLabel* statusPane(int id) const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void buildToolBar();
    void buildStatusBar();
    // The window icon and the tool bar's pictures.
    void loadPictures();
    void refreshLockKeys();
    void showIdle();

    platform::CommandTarget& application_;
    CHLVT_EditView* view_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QLabel* messagePane_ = nullptr;
    QTimer idleTimer_;
    QTimer lockKeyTimer_;
    std::function<bool()> closeGuard_;
    std::function<void(const std::string&)> dropHandler_;
    std::function<void()> afterFirstPaint_;
    // The message pane's text while a button's fly-by help covers it.
    std::optional<QString> coveredMessage_;
    bool picturesLoaded_ = false;
    bool showsIdle_ = false;
};
