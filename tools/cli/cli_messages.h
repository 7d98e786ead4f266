// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/game_catalogue.h"
#include "files/open_file.h"
#include "files/safe_write.h"

// The tool's lines for what the save layer answers.
namespace cli_messages {

// A file name as it may be printed: control characters (line feed, escape and
// the like) as \n, \t or \xNN, so a name cannot forge or hide a line.
std::string printable(std::string_view name);

// Why a save was not read; empty when it was.
std::string readFailure(const SaveRead& read);

// Why a save was not written, and whether the file is as it was.
std::string writeFailure(const WriteOutcome& outcome, const std::string& target);

// The line for a save that had other hard links.
std::string otherNames(std::uint64_t count);

// The line for a NAME.bak that was taken by something holding no copy.
std::string backupSkipped(WriteOutcome::BackupSkipped skipped, const std::string& target);

// What a data list ran into, for a warning line.
std::string listProblem(const GameCatalogue::ListProblem& problem);

// "reason (errno text)".
std::string withReason(std::string_view what, int error);

}  // namespace cli_messages
