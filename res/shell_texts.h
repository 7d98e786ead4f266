#pragma once

#include <array>
#include <cstdint>

// Values of the main frame that the other resource headers do not hold.
namespace shell_values {

// How long the variant name of an open stays in the message pane before the idle
// text comes back.
inline constexpr int kTransientStatusMs = 3000;

// The frame's first size, in pixels.
inline constexpr int kFrameWidth = 900;
inline constexpr int kFrameHeight = 560;

// Message and question boxes are at least this wide, so that a window manager's title
// bar shows the whole caption.
inline constexpr int kMessageBoxMinWidth = 260;

// An open or a save of more bytes than this works on a thread of its own behind a busy
// dialog, so that the window keeps painting (a 1 GiB save takes seconds).
inline constexpr std::int64_t kBusyDialogBytes = std::int64_t{50} * 1024 * 1024;

// Periods of the lock-key panes' refresh while the window shows.
inline constexpr int kLockKeyRefreshMs = 250;

}  // namespace shell_values
