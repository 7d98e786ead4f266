// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/edit_refusal.h"

#include <QString>

#include "edit/app_state.h"
#include "edit/edit_result.h"
#include "platform/message_box.h"

void showEditRefusal(QWidget* parent, const AppState& state, const EditResult& result) {
    // A done edit, or a refusal carrying no reason text, shows nothing; any other result shows its
    // reason as a warning in the state's script.
    if (result.ok() || result.reason == nullptr) return;
    platform::messageBox(parent, QString::fromStdString(scriptText(state, result.reason)),
                         platform::BoxKind::Warning);
}
