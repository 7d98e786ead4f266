// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/user_stand_in.h"

#include <QDialog>
#include <QMenu>

#include "platform/menu_builder.h"
#include "platform/on_screen.h"

namespace platform {
namespace {

UserStandIn*& latest() {
    static UserStandIn* standIn = nullptr;
    return standIn;
}

class ScreenUser final : public UserStandIn {
  public:
    ScreenUser() : UserStandIn(AtScreen{}) {}

    void showBox(const ShownBox& box) override { on_screen::showBox(box); }
    Reply ask(const Question& question) override { return on_screen::ask(question); }
    QString openPath(QWidget* parent, const QString& folder) override {
        return on_screen::openPath(parent, folder);
    }
    QString savePath(QWidget* parent, const QString& suggested) override {
        return on_screen::savePath(parent, suggested);
    }
    int runDialog(QDialog& dialog) override { return dialog.exec(); }
    int chooseCommand(QMenu& popup, int, const QPoint& at) override {
        // The position is not needed on screen; the chosen action is turned into its command id.
        return commandId(popup.exec(at));
    }
    bool waitForLock(const LockWait& wait) override { return on_screen::waitForLock(wait); }
};

}  // namespace

// Pushes this one on top of the chain: it remembers the previous head and becomes the head.
UserStandIn::UserStandIn() : before_(latest()), inPlace_(true) { latest() = this; }

UserStandIn::~UserStandIn() {
    // The screen user is never put in place, so it has nothing to unlink.
    if (!inPlace_) return;
    // Normally the latest one ends first; one that ends early is taken out of the
    // chain where it stands.
    if (latest() == this) {
        latest() = before_;
        return;
    }
    for (UserStandIn* later = latest(); later != nullptr; later = later->before_) {
        if (later->before_ == this) {
            later->before_ = before_;
            return;
        }
    }
}

UserStandIn& UserStandIn::before() const { return before_ != nullptr ? *before_ : screenUser(); }

void UserStandIn::showBox(const ShownBox& box) { before().showBox(box); }

Reply UserStandIn::ask(const Question& question) { return before().ask(question); }

QString UserStandIn::openPath(QWidget* parent, const QString& folder) {
    return before().openPath(parent, folder);
}

QString UserStandIn::savePath(QWidget* parent, const QString& suggested) {
    return before().savePath(parent, suggested);
}

int UserStandIn::runDialog(QDialog& dialog) { return before().runDialog(dialog); }

int UserStandIn::chooseCommand(QMenu& popup, int position, const QPoint& at) {
    return before().chooseCommand(popup, position, at);
}

bool UserStandIn::waitForLock(const LockWait& wait) { return before().waitForLock(wait); }

// The same fallback as before(), but starting at the head of the chain.
UserStandIn& user() { return latest() != nullptr ? *latest() : screenUser(); }

UserStandIn& screenUser() {
    // Built on first use and kept for the rest of the program.
    static ScreenUser screen;
    return screen;
}

}  // namespace platform
