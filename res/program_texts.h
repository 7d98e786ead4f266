#pragma once

// What crvn-edit prints on its command line before any window opens. English, like
// the command-line tool: they name options, not the window's texts.
namespace program_texts {
inline constexpr const char* kProgram = "crvn-edit";
inline constexpr const char* kVersionOption = "--version";
inline constexpr const char* kHelpOption = "--help";
inline constexpr const char* kHelpShortOption = "-h";
inline constexpr const char* kUsage =
    "Usage: crvn-edit [SAVE]\n"
    "Opens the Corvane save file SAVE in the editor window, or an empty document.\n"
    "\n"
    "  -h, --help   Print this help and exit\n"
    "  --version    Print the version and exit\n";
}  // namespace program_texts
