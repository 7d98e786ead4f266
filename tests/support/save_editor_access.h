// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "edit/save_editor.h"

// For tests that must reach under the editing model: a raw writer or reader, or a
// word written without a step of the history.
struct SaveEditorAccess {
    static SaveFile& save(SaveEditor& editor) { return editor.save_; }
};
