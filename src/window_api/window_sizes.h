// The sizes a game window may take, which the command line checks before any window library is
// loaded.
#pragma once

namespace br::app::window {

inline constexpr int kSmallestWindowSide = 320;
inline constexpr int kLargestWindowSide = 16384;
inline constexpr int kDefaultWindowWidth = 1280;
inline constexpr int kDefaultWindowHeight = 720;

}  // namespace br::app::window
