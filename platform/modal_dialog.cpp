// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/modal_dialog.h"

#include <QDialog>

#include "res/ids.h"

namespace platform {
namespace {

// QDialog's rejected code is 0; callers compare with the framework's ids.
int asCommandResult(int code) { return code == QDialog::Rejected ? ids::kCancel : code; }

}  // namespace

int execDialog(QDialog& dialog) { return asCommandResult(user().runDialog(dialog)); }

int ScopedDialogRunner::runDialog(QDialog& dialog) {
    dialog.show();
    const int code = runner_(dialog);
    if (dialog.isVisible()) dialog.hide();
    return code;
}

}  // namespace platform
