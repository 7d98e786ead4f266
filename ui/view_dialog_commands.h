#pragma once

#include <optional>

#include "save/save_records.h"

class GameCatalogue;
class QWidget;

// The dialogs behind the view's item and soul commands. Each works on a copy and
// answers it only when the dialog ends with OK; the caller hands it to the editing
// model, so a cancelled dialog leaves the save as it was.
namespace view_dialogs {

// The item dialog over a copy of start; modifying: start is an item of the save.
std::optional<CItem> editItem(const GameCatalogue& catalogue, QWidget* parent, const CItem& start,
                              bool modifying);

// The picker on souls, starting at start.
std::optional<SoulEntry> pickSoul(const GameCatalogue& catalogue, QWidget* parent,
                                  const SoulEntry& start);

}  // namespace view_dialogs
