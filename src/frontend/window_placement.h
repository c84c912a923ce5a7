// Where the window is and how big, kept across runs: restored from the window settings file as the
// window opens, followed while the player moves, resizes or switches it to fullscreen (F11 or the
// pause panel's setting), and saved when the game ends. Fullscreen takes the desktop's resolution,
// so the windowed size and place are kept apart from it and come back when it is left.
#pragma once

#include <filesystem>
#include <optional>

#include "frontend/gl_window.h"
#include "frontend/window_settings.h"
#include "platform/device_log.h"

struct SDL_Window;
union SDL_Event;

namespace br::app::window {

class WindowPlacement {
public:
    // Reads the settings file (one diagnostic line when it is damaged) and puts the window where
    // it says; a position that lies on no display now (a monitor unplugged) centres the window.
    // A size asked for this run (on the command line) is taken in place of the saved one and never
    // saved: the file keeps the player's own size.
    WindowPlacement(SDL_Window* window, std::filesystem::path file, IDeviceLog& log,
                    std::optional<PixelSize> sizeForThisRun = std::nullopt);

    void follow(const SDL_Event& event);
    bool fullscreen() const { return settings_.fullscreen; }
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!settings_.fullscreen); }
    bool ghost() const { return settings_.ghost; }
    void setGhost(bool on) {
        settings_.ghost = on;
        save();
    }
    // Writes the file; a failure is one diagnostic line, never a lost game.
    void save();

    const WindowSettings& settings() const { return settings_; }
    // The player's driving keys, kept in the same file; saved with the rest.
    ControlBindings& keys() { return settings_.keys; }

private:
    SDL_Window* window_;
    std::filesystem::path file_;
    IDeviceLog& log_;
    WindowSettings settings_;
    bool maySave_ = true;  // false while an unreadable settings file sits under the name
    std::optional<PixelSize> sizeForThisRun_;
    PixelSize windowedSize() const { return sizeForThisRun_.value_or(PixelSize{settings_.width, settings_.height}); }
};

// True when a window at this place and size would show at least a corner of itself on one of the
// displays (each given as x, y, w, h); a window dragged off screen would otherwise open unseen.
struct DisplayRect {
    int x = 0, y = 0, w = 0, h = 0;
};
bool showsOnADisplay(int x, int y, int width, int height, const DisplayRect* displays, int count);

}  // namespace br::app::window
