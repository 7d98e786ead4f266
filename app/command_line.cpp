// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "res/program_texts.h"

namespace {

// "-style", "--style" and "-style=NAME" name the same option of the toolkit.
std::string_view optionName(std::string_view arg) {
    // The caller has already checked that arg has at least two characters and starts with '-'. For
    // example, "--style=fusion" gives "style" and "-reverse" gives "reverse".
    arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
    return arg.substr(0, arg.find('='));
}

// Compares by content, so a name matches only a listed entry with exactly the same characters; an
// empty list matches nothing.
template <std::size_t N>
bool among(std::string_view name, const std::array<const char*, N>& names) {
    return std::any_of(names.begin(), names.end(),
                       [name](const char* known) { return name == known; });
}

// Only action and error are set, so file and toolkitArgs stay empty in a refused result.
CommandLine usage(std::string error) {
    CommandLine refused;
    refused.action = CommandLine::Action::Usage;
    refused.error = std::move(error);
    return refused;
}

}  // namespace

// Reads the words once, left to right, and stops at the first word it cannot place. Saves are
// gathered apart and only kept when the action stays Run.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
    using namespace program_texts;
    CommandLine line;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is a name like any other; after "--" every word is one.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            files.push_back(arg);
            continue;
        }
        if (arg == kEndOfOptions) {
            optionsEnded = true;
            continue;
        }
        if (arg == kHelpOption || arg == kHelpShortOption) {
            line.action = CommandLine::Action::Help;
            continue;
        }
        // Help wins whatever the order: both "--version --help" and "--help --version" end as
        // Help.
        if (arg == kVersionOption) {
            if (line.action != CommandLine::Action::Help)
                line.action = CommandLine::Action::Version;
            continue;
        }
        const std::string_view name = optionName(arg);
        // A flag written with "=" is not taken here; unless it is also a value option, it ends as
        // an unknown option.
        if (among(name, kToolkitFlags) && arg.find('=') == std::string::npos) {
            line.toolkitArgs.push_back(arg);
            continue;
        }
        // The value is either joined by '=' in the same word or is the next word: "-style fusion"
        // pushes both words and skips the second.
        if (among(name, kToolkitValueOptions)) {
            line.toolkitArgs.push_back(arg);
            if (arg.find('=') != std::string::npos) continue;
            // A value option as the last word has nothing to take, so the whole line is refused.
            if (i + 1 == args.size()) return usage("option " + arg + " needs a value");
            line.toolkitArgs.push_back(args[++i]);
            continue;
        }
        return usage("unknown option " + arg);
    }
    // Help and version answer whatever else was given, as other programs do.
    if (line.action != CommandLine::Action::Run) return line;
    // files[1] is the first extra save named; with Help or Version the files were never checked.
    if (files.size() > 1) return usage("more than one save named: " + files[1]);
    if (!files.empty()) line.file = files.front();
    return line;
}
