// The window's own settings, kept in a file of their own in the data directory (the game's
// preferences are wiped whole by its level reset, and a window's size has nothing to do with a
// player's progress): the windowed size and position, whether it runs fullscreen, and the keys
// and pad controls the player bound to driving.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "frontend/control_bindings.h"
#include "window_api/window_sizes.h"

namespace br::app::window {

struct WindowSettings {
    int width = 1280;
    int height = 720;
    // Unset: centred on the first display.
    std::optional<int> x;
    std::optional<int> y;
    bool fullscreen = false;
    bool ghost = true;  // the best run of the level raced as a translucent bus
    ControlBindings keys = ControlBindings::defaults();

    friend bool operator==(const WindowSettings&, const WindowSettings&) = default;
};

inline constexpr int kFarthestWindowPosition = 65536;  // either way from the desktop's origin

inline const char* const kWindowSettingsFile = "window-settings.json";
// Far above what the settings take (a few kilobytes): a file past it is no settings file of ours.
inline constexpr std::uintmax_t kMostWindowSettingsBytes = 1024 * 1024;

struct LoadedWindowSettings {
    WindowSettings settings;
    // Empty when the file was fine or absent (a first start); otherwise one line that names the
    // file and every value that was not usable, each of which took its default.
    std::string problem;
    // A file that could not be read or used at all is renamed to "<file>.damaged-<UTC time>" so the
    // player's window place and keys are still there once the cause is mended; empty when not.
    std::filesystem::path setAside;
    // False when such a file could not be set aside either: saving would then overwrite it.
    bool maySave = true;
};

LoadedWindowSettings loadWindowSettings(const std::filesystem::path& file,
                                        std::chrono::system_clock::time_point now = std::chrono::system_clock::now());
// Written whole to a file beside it and renamed over it, so a crash mid-write leaves the old one.
// False with `error` set when it cannot be written.
bool saveWindowSettings(const std::filesystem::path& file, const WindowSettings& settings, std::string& error);

}  // namespace br::app::window
