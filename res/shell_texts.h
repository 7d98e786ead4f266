#pragma once

// Values of the main frame that the other resource headers do not hold.
namespace shell_values {

// How long the variant name of an open stays in the message pane before the idle
// text comes back.
inline constexpr int kTransientStatusMs = 3000;

// The frame's first size, in pixels.
inline constexpr int kFrameWidth = 900;
inline constexpr int kFrameHeight = 560;

}  // namespace shell_values
