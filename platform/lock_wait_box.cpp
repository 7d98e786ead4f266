// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/lock_wait_box.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/message_box.h"
#include "platform/on_screen.h"
#include "res/shell_texts.h"
#include "res/strings.h"

namespace platform {

// A box with Cancel only; a timer tries the lock again without blocking, so the
// window keeps painting, and the box closes itself once the lock is ours.
bool on_screen::waitForLock(const LockWait& wait) {
    QMessageBox box(QMessageBox::Information, wait.caption, wait.text, QMessageBox::Cancel,
                    wait.parent);
    box.button(QMessageBox::Cancel)->setText(QString::fromUtf8(strings::kCancel));
    prepareBox(box);
    bool got = false;
    QTimer retry;
    QObject::connect(&retry, &QTimer::timeout, &box, [&] {
        if (!wait.tryNow()) return;
        got = true;
        retry.stop();
        box.done(QMessageBox::Ok);
    });
    retry.start(shell_values::kLockRetryMs);
    box.exec();
    return got;
}

bool waitForLock(QWidget* parent, const QString& text, const std::function<bool()>& tryNow) {
    return user().waitForLock({parent, messageBoxCaption(), text, tryNow});
}

}  // namespace platform
