#pragma once

// Resource paths of the pictures in icons.qrc.
namespace icons {
inline constexpr const char* kProgram = ":/icons/program.xpm";  // icon 128, 32 x 32
inline constexpr const char* kOpen = ":/icons/open.xpm";        // tool bar images, 16 x 15
inline constexpr const char* kSave = ":/icons/save.xpm";
inline constexpr const char* kCut = ":/icons/cut.xpm";
inline constexpr const char* kCopy = ":/icons/copy.xpm";
inline constexpr const char* kPaste = ":/icons/paste.xpm";
inline constexpr const char* kPrint = ":/icons/print.xpm";
inline constexpr const char* kAbout = ":/icons/about.xpm";
}  // namespace icons
