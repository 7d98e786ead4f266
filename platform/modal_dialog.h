#pragma once

#include <functional>

class QDialog;

namespace platform {

// Runs dialog modally and returns how it ended: ids::kOk (1) when accepted,
// ids::kCancel (2) when rejected, or any other code it was closed with.
int execDialog(QDialog& dialog);

// Stands in for the user while set: gets the dialog, already shown, may drive it
// (click, type, close it) and returns the result execDialog should give, which is
// mapped as above. Returns the previous runner.
using DialogRunner = std::function<int(QDialog& dialog)>;
DialogRunner setDialogRunner(DialogRunner runner);

// Sets a runner for its own lifetime and puts the previous one back.
class ScopedDialogRunner {
  public:
    explicit ScopedDialogRunner(DialogRunner runner);
    ~ScopedDialogRunner();
    ScopedDialogRunner(const ScopedDialogRunner&) = delete;
    ScopedDialogRunner& operator=(const ScopedDialogRunner&) = delete;

  private:
    DialogRunner previous_;
};

}  // namespace platform
