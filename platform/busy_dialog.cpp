// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/busy_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QProgressDialog>
#include <exception>
#include <thread>

#include "platform/message_box.h"

namespace platform {
namespace {

// A progress dialog that neither Escape nor the window's close button takes away
// while the work goes on.
class BusyDialog : public QProgressDialog {
  public:
    BusyDialog(const QString& text, QWidget* parent) : QProgressDialog(parent) {
        setWindowTitle(messageBoxCaption());
        setLabelText(text);
        setCancelButton(nullptr);
        setRange(0, 0);
        setAutoClose(false);
        setAutoReset(false);
        setMinimumDuration(0);
        setWindowModality(Qt::ApplicationModal);
        setWindowFlag(Qt::WindowCloseButtonHint, false);
    }

    void reject() override {}

  protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QProgressDialog::keyPressEvent(event);
    }
};

}  // namespace

void runWithBusyDialog(QWidget* parent, const QString& text, const std::function<void()>& work) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    BusyDialog dialog(text, parent);
    dialog.show();

    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued: the loop may not have started yet, and it runs on the other thread.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();

    dialog.hide();
    QApplication::restoreOverrideCursor();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace platform
