#include "platform/modal_dialog.h"

#include <QDialog>

#include "res/ids.h"

namespace platform {
namespace {

DialogRunner& runnerSlot() {
    static DialogRunner runner;
    return runner;
}

// QDialog's rejected code is 0; callers compare with the framework's ids.
int asCommandResult(int code) { return code == QDialog::Rejected ? ids::kCancel : code; }

}  // namespace

int execDialog(QDialog& dialog) {
    if (DialogRunner& runner = runnerSlot()) {
        // Copied, so that a runner that opens a nested dialog may replace itself.
        DialogRunner current = runner;
        dialog.show();
        const int code = current(dialog);
        if (dialog.isVisible()) dialog.hide();
        return asCommandResult(code);
    }
    return asCommandResult(dialog.exec());
}

DialogRunner setDialogRunner(DialogRunner runner) {
    DialogRunner previous = std::move(runnerSlot());
    runnerSlot() = std::move(runner);
    return previous;
}

ScopedDialogRunner::ScopedDialogRunner(DialogRunner runner)
    : previous_(setDialogRunner(std::move(runner))) {}

ScopedDialogRunner::~ScopedDialogRunner() { setDialogRunner(std::move(previous_)); }

}  // namespace platform
