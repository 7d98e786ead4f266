// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "tools/cli/cli_session.h"

// The commands of crvn-cli. Each opens files.save, works through the same save
// and catalogue code as the window, writes what it prints to out and its error
// lines to err, and answers a cli_exit code. Commands that change the save check
// every argument first and write only when all of them hold, through the safe
// write, to files.output or over the save.
namespace cli_commands {

int info(const CliOptions& options, const CliFiles& files, std::ostream& out, std::ostream& err);

int dump(const CliOptions& options, const CliFiles& files, bool json, std::ostream& out,
         std::ostream& err);

// NAME=VALUE pairs of the basic parameters (param_fields).
int set(const CliOptions& options, const CliFiles& files,
        const std::vector<std::string>& assignments, std::ostream& out, std::ostream& err);

// ITEM=N pairs of stackable goods: all set first, then one ApplyItemCounts.
int count(const CliOptions& options, const CliFiles& files, const std::vector<std::string>& pairs,
          std::ostream& out, std::ostream& err);

struct AddItemArgs {
    std::string kind;
    std::string soul;                     // empty: none
    std::vector<std::string> attributes;  // TYPE:ID:VALUE each
};
int addItem(const CliOptions& options, const CliFiles& files, const AddItemArgs& args,
            std::ostream& out, std::ostream& err);

// Equipment item ids (as dump shows them): each item goes with its ItemRef and bag
// slot.
int delItem(const CliOptions& options, const CliFiles& files, const std::vector<std::string>& ids,
            std::ostream& out, std::ostream& err);

// "add ID N", "set ROW ID N" or "del ROW...".
int souls(const CliOptions& options, const CliFiles& files, const std::string& action,
          const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// What differs from files.save to other; kDiffers when anything does.
int diff(const CliOptions& options, const CliFiles& files, const std::string& other, bool json,
         std::ostream& out, std::ostream& err);

// The edits of a document in dump --json's shape ("-": read from in).
int apply(const CliOptions& options, const CliFiles& files, const std::string& edits,
          std::istream& in, std::ostream& out, std::ostream& err);

int check(const CliOptions& options, const CliFiles& files, std::ostream& out, std::ostream& err);

}  // namespace cli_commands
