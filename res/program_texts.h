#pragma once

#include <array>

// What crvn-edit prints on its command line before any window opens. English, like
// the command-line tool: they name options, not the window's texts.
namespace program_texts {
inline constexpr const char* kProgram = "crvn-edit";
inline constexpr const char* kVersionOption = "--version";
inline constexpr const char* kHelpOption = "--help";
inline constexpr const char* kHelpShortOption = "-h";
inline constexpr const char* kEndOfOptions = "--";
inline constexpr const char* kUsage =
    "Usage: crvn-edit [OPTIONS] [--] [SAVE]\n"
    "Opens the Corvane save file SAVE in the editor window, or an empty document.\n"
    "The interface is in Chinese (simplified or traditional, chosen in the Help menu).\n"
    "\n"
    "  -h, --help   Print this help and exit\n"
    "  --version    Print the version and exit\n"
    "  --           Take what follows as the name of the save, even if it starts with -\n"
    "\n"
    "Qt's own options are taken too, for example -platform NAME, -style NAME, -reverse.\n"
    "The window's keys are listed in man crvn-edit.\n";
// The options the Qt toolkit reads for itself (with one or two dashes), passed on
// to it: flags, and options followed by a value (or given as -option=VALUE).
inline constexpr std::array kToolkitFlags{"reverse", "testability", "qdevel", "widgetcount",
                                          "dograb",  "nograb",      "sync"};
inline constexpr std::array kToolkitValueOptions{
    "platform",     "platformpluginpath", "platformtheme", "plugin",   "qwindowgeometry",
    "qwindowicon",  "qwindowtitle",       "session",       "geometry", "title",
    "style",        "stylesheet",         "display",       "name",     "visual",
    "qmljsdebugger"};
}  // namespace program_texts
