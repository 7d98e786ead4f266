// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

// Resource paths of the pictures in icons.qrc. They are drawn as SVG so that they
// stay sharp at any device pixel ratio.
namespace icons {
inline constexpr const char* kProgram = ":/icons/program.svg";  // icon 128
inline constexpr const char* kOpen = ":/icons/open.svg";        // tool bar images, 16 x 15
inline constexpr const char* kSave = ":/icons/save.svg";
inline constexpr const char* kCut = ":/icons/cut.svg";
inline constexpr const char* kCopy = ":/icons/copy.svg";
inline constexpr const char* kPaste = ":/icons/paste.svg";
inline constexpr const char* kPrint = ":/icons/print.svg";
inline constexpr const char* kAbout = ":/icons/about.svg";

// The program icon drawn from kProgram at build time (res/CMakeLists.txt) at each of
// these sizes, the ones Qt gives an X window manager for a scalable icon; a window
// that carries these needs no SVG renderer to start.
inline constexpr std::array kWindowIconSizes{16, 32, 64, 128};
inline constexpr const char* kWindowIconFolder = ":/window_icon/";

// The desktop icon theme's name for a picture, where the theme has one that means
// the same; the shipped picture is the fallback.
struct ThemeName {
    const char* resource;
    const char* theme;
};
inline constexpr std::array kThemeNames{
    ThemeName{kOpen, "document-open"}, ThemeName{kSave, "document-save"},
    ThemeName{kCut, "edit-cut"},       ThemeName{kCopy, "edit-copy"},
    ThemeName{kPaste, "edit-paste"},   ThemeName{kPrint, "document-print"},
    ThemeName{kAbout, "help-about"},
};

// The theme name of resource, or an empty view when it has none.
constexpr std::string_view themeNameOf(std::string_view resource) {
    for (const ThemeName& entry : kThemeNames)
        if (resource == entry.resource) return entry.theme;
    return {};
}
}  // namespace icons
