// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/item_edit_refusal.h"

#include <QString>

#include "catalogue/script_text.h"
#include "platform/message_box.h"
#include "res/item_edit_texts.h"
#include "save/save_file.h"

void showItemEditRefusal(QWidget* parent, const AppState& state, int result) {
    // Only these two results map to a text; for every other result text stays null and nothing is
    // shown.
    const char* text = nullptr;
    if (result == SaveFile::kNoItemIdLeft) text = item_edit_texts::kNoItemIdLeft;
    if (result == SaveFile::kTableFull) text = item_edit_texts::kTableFull;
    if (text == nullptr) return;
    // The text is shown as a warning in the state's script.
    platform::messageBox(parent, QString::fromStdString(scriptText(state, text)),
                         platform::BoxKind::Warning);
}
