// Plays the game in a window: real frame times, the 3D view and the UI, mouse clicks on buttons and
// sliders, keyboard driving, real sound, rumble and links.
#pragma once

#include <filesystem>
#include <optional>

#include "session/game_start.h"
#include "frontend/gl_window.h"
#include "window_api/window_sizes.h"

namespace br::app::window {

struct WindowOptions : GameStart {
    // Run this many frames at a fixed 1/60 s (so a run is repeatable), then stop; else run at real
    // frame times until the player quits.
    std::optional<long long> frames;
    // Saved after the last frame.
    std::optional<std::filesystem::path> screenshot;
    // The headless runner's autopilot presses the buttons and drives in place of the player's keys
    // and pad, so a window run can play itself into a level (to time a frame while driving).
    bool autopilot = false;
    // Given on the command line: the window keeps this size for the run, in place of the one saved
    // in the window settings, which stays as the player left it.
    std::optional<PixelSize> size;
};

inline constexpr PixelSize kDefaultWindowSize{kDefaultWindowWidth, kDefaultWindowHeight};

// The exit code: 0 after a normal end, 2 when the scenes cannot be read or the screenshot cannot be
// written.
int runWindowed(GlWindow& window, const WindowOptions& options);

}  // namespace br::app::window
