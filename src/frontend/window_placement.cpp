/*
 * Restores the window's size, place and fullscreen state from the settings file, keeps them
 * current from SDL events and writes them back on request. settings_ always holds the windowed
 * size and place, even while the window is fullscreen, because follow ignores moves and resizes
 * then; setFullscreen relies on that to put the window back. A size asked for this run lives apart
 * in sizeForThisRun_, so it never reaches the file.
 */
#include "frontend/window_placement.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace br::app::window {

namespace {

// At least this much of the window on a display counts as shown, enough to grab its title bar.
constexpr int kVisibleEnough = 64;

// A display whose bounds SDL cannot give is left out, so the list may be shorter than the count,
// or empty.
std::vector<DisplayRect> displays() {
    std::vector<DisplayRect> out;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayBounds(i, &r) == 0) out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

}  // namespace

// Each display is judged alone; overlaps are not added up. On a 1920 wide display at 0, a 1280
// wide window at x 1900 overlaps by 20 and fails, while one at x 1800 overlaps by 120 and passes
// if its height does too. Windows apart from the display give a negative overlap. A side shorter
// than 64 has to be covered in full.
bool showsOnADisplay(int x, int y, int width, int height, const DisplayRect* list, int count) {
    for (int i = 0; i < count; ++i) {
        const DisplayRect& d = list[i];
        const int overlapW = std::min(x + width, d.x + d.w) - std::max(x, d.x);
        const int overlapH = std::min(y + height, d.y + d.h) - std::max(y, d.y);
        if (overlapW >= std::min(kVisibleEnough, width) && overlapH >= std::min(kVisibleEnough, height)) return true;
    }
    return false;
}

WindowPlacement::WindowPlacement(SDL_Window* window, std::filesystem::path file, IDeviceLog& log,
                                 std::optional<PixelSize> sizeForThisRun)
    : window_(window), file_(std::move(file)), log_(log), sizeForThisRun_(sizeForThisRun) {
    LoadedWindowSettings loaded = loadWindowSettings(file_);
    if (!loaded.problem.empty()) log_.diagnostic(loaded.problem);
    settings_ = loaded.settings;
    maySave_ = loaded.maySave;
    const PixelSize size = windowedSize();
    SDL_SetWindowSize(window_, size.width, size.height);
    const auto shown = displays();
    if (settings_.x && settings_.y &&
        showsOnADisplay(*settings_.x, *settings_.y, size.width, size.height, shown.data(),
                        static_cast<int>(shown.size())))
        SDL_SetWindowPosition(window_, *settings_.x, *settings_.y);
    else
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    // setFullscreen does nothing when the flag already matches, so the flag is cleared first to
    // make the switch happen. If SDL refuses, it stays false, which is the window's real state.
    if (settings_.fullscreen) {
        settings_.fullscreen = false;
        setFullscreen(true);
    }
}

void WindowPlacement::follow(const SDL_Event& event) {
    // Key repeats are ignored, or holding F11 down would flip the mode over and over.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
        toggleFullscreen();
        return;
    }
    if (event.type != SDL_WINDOWEVENT || settings_.fullscreen) return;
    // Only the windowed place is kept; fullscreen's size is the desktop's.
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) return;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_MOVED:
            settings_.x = event.window.data1;
            settings_.y = event.window.data2;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // Clamped to the range the settings loader accepts, so a saved size is not rejected at
            // the next start.
            const int width = std::clamp(event.window.data1, kSmallestWindowSide, kLargestWindowSide);
            const int height = std::clamp(event.window.data2, kSmallestWindowSide, kLargestWindowSide);
            // Resized in a run of a size asked for, it comes back to that size out of fullscreen,
            // and the saved one is still left alone.
            if (sizeForThisRun_) {
                sizeForThisRun_ = PixelSize{width, height};
            } else {
                settings_.width = width;
                settings_.height = height;
            }
            break;
        }
        default: break;
    }
}

// The flag changes only after SDL has made the switch, so a failure leaves it matching the window.
// On the way out the windowed size is applied again, and the position only when both coordinates
// are known.
void WindowPlacement::setFullscreen(bool on) {
    if (on == settings_.fullscreen) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log_.diagnostic(std::string("window: cannot switch fullscreen ") + (on ? "on" : "off") + " (" + SDL_GetError() +
                        ")");
        return;
    }
    settings_.fullscreen = on;
    if (!on) {
        const PixelSize size = windowedSize();
        SDL_SetWindowSize(window_, size.width, size.height);
        if (settings_.x && settings_.y) SDL_SetWindowPosition(window_, *settings_.x, *settings_.y);
    }
}

void WindowPlacement::save() {
    if (!maySave_) return;  // the file that could not be read is still there, and said so at start
    std::string error;
    if (!saveWindowSettings(file_, settings_, error)) log_.diagnostic(error);
}

}  // namespace br::app::window
