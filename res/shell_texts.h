// SPDX-License-Identifier: GPL-3.0-or-later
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
// Without a kept geometry the first size is at most the screen's free area less this
// room for the window manager's frame and title bar, so that the whole window shows.
inline constexpr int kFrameDecorationWidth = 16;
inline constexpr int kFrameDecorationHeight = 48;
// The least size of the frame: the menus, the tool bar, the tabs and the status line's
// texts all show whole; what a page holds scrolls. Small enough for a 1600 x 1000
// screen at a scale of 2.
inline constexpr int kFrameMinWidth = 480;
inline constexpr int kFrameMinHeight = 320;

// Message and question boxes are at least this wide, so that a window manager's title
// bar shows the whole caption.
inline constexpr int kMessageBoxMinWidth = 260;

// An open or a save of more bytes than this works on a thread of its own behind a busy
// dialog, so that the window keeps painting (a 1 GiB save takes seconds).
inline constexpr std::int64_t kBusyDialogBytes = std::int64_t{50} * 1024 * 1024;

// Periods of the lock-key panes' refresh while the window shows.
inline constexpr int kLockKeyRefreshMs = 250;

// How often the box shown while another program holds a save's lock tries again.
inline constexpr int kLockRetryMs = 200;

}  // namespace shell_values
