// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QString>
#include <functional>

class QDialog;
class QMenu;
class QWidget;

namespace platform {

// What a box tells, and so its icon.
enum class BoxKind { Information, Warning, Error };

// What one message box shows.
struct ShownBox {
    QWidget* parent;
    QString caption;
    QString text;
    BoxKind kind;
    QString detail;
};

// What the user answered to a question; Other is the question's extra button.
enum class Reply { Yes, No, Cancel, Other };

// One Yes/No question, or Yes/No/Cancel with withCancel; other names an extra
// button beside them (none when empty).
struct Question {
    QWidget* parent;
    QString caption;
    QString text;
    bool withCancel;
    QString other = {};
};

// A wait for another program to let go of a file: the box says text and tries
// tryNow again and again until it answers true.
struct LockWait {
    QWidget* parent;
    QString caption;
    QString text;
    std::function<bool()> tryNow;
};

// Whoever answers the program's questions: message boxes, Yes/No questions, file
// names, modal dialogs and popup menus all go through user(). A test makes a stand-in
// for a scope: constructing one puts it in place, its end puts back the one before.
// Each question it does not override goes on to the stand-in before it, and below
// them all the user at the screen gets it, so a stand-in for one kind of question
// leaves the others as they were.
class UserStandIn {
  public:
    UserStandIn();
    virtual ~UserStandIn();
    UserStandIn(const UserStandIn&) = delete;
    UserStandIn& operator=(const UserStandIn&) = delete;

    // Returns when the box is closed.
    virtual void showBox(const ShownBox& box);
    virtual Reply ask(const Question& question);
    // A file name, or an empty one when the user cancelled. openPath starts in folder;
    // savePath starts at suggested (a folder, or a file in it) and confirms before an
    // existing file is chosen for overwriting.
    virtual QString openPath(QWidget* parent, const QString& folder);
    virtual QString savePath(QWidget* parent, const QString& suggested);
    // Runs dialog until it ends and returns the code it ended with (QDialog's
    // Accepted or Rejected, or what done() was given).
    virtual int runDialog(QDialog& dialog);
    // The command id chosen from popup (position in menu 132, to be shown at the
    // global point at), or 0 when it was dismissed.
    virtual int chooseCommand(QMenu& popup, int position, const QPoint& at);
    // Returns true once wait.tryNow succeeded, false when the user cancelled.
    virtual bool waitForLock(const LockWait& wait);

  protected:
    // Only the user at the screen is made this way: it is never put in place.
    struct AtScreen {};
    explicit UserStandIn(AtScreen) {}

    // Who gets what this one passes on.
    UserStandIn& before() const;

  private:
    UserStandIn* before_ = nullptr;
    bool inPlace_ = false;
};

// The latest stand-in in place, or the user at the screen.
UserStandIn& user();
// The real boxes, file dialogs, modal loops and popups.
UserStandIn& screenUser();

}  // namespace platform
