// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <utility>

#include "platform/user_stand_in.h"

class QDialog;

namespace platform {

// Runs dialog modally and returns how it ended: ids::kOk (1) when accepted,
// ids::kCancel (2) when rejected, or any other code it was closed with.
int execDialog(QDialog& dialog);

// Stands in for the user at every dialog while it stands: runner gets the dialog,
// already shown, may drive it (click, type, close it) and returns the result
// execDialog should give, which is mapped as above.
using DialogRunner = std::function<int(QDialog& dialog)>;
class ScopedDialogRunner : public UserStandIn {
  public:
    explicit ScopedDialogRunner(DialogRunner runner) : runner_(std::move(runner)) {}

    int runDialog(QDialog& dialog) override;

  private:
    DialogRunner runner_;
};

}  // namespace platform
