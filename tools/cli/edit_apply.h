// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "edit/save_dump.h"
#include "tools/cli/edit_plan.h"
#include "tools/cli/edits_json.h"

class CliSession;

// Makes a plan's edits on the opened save through the window's operations, in
// the order set, count, add-item and souls would make them one after another:
// the basic page's header words (difficulty, values, skills, equipment skills),
// stored items, all quantities with one ApplyItemCounts, new items with AddItem,
// deleted items, then souls. The ids AddItem gave go to addedIds. A cli_exit code; on failure
// the save may be half changed and must not be written, and check says why.
int performEdits(CliSession& session, const EditPlan& plan, std::vector<std::int32_t>& addedIds,
                 EditsJson& check);

// The plan's derived texts against the dump after the edits.
bool checkDerived(const EditPlan& plan, const std::vector<std::int32_t>& addedIds,
                  const DumpJson& after, EditsJson& check);
