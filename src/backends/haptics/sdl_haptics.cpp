/*
 * Turns each haptic request into a timed rumble on one game controller, looked up anew per
 * request. The three pulses differ only in label, strength and duration and share one path.
 * Requests that find no controller are tallied by label, and the destructor logs the repeats, so
 * the log, held by reference, must outlive this object.
 */
#include "backends/haptics/sdl_haptics.h"

#include <SDL.h>

#include <string>

namespace br {

SdlHaptics::SdlHaptics(IDeviceLog& log) : log_(log) {
    subsystemUp_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!subsystemUp_)
        log_.diagnostic(std::string("haptics: game controllers are unavailable (") + SDL_GetError() +
                        "); haptic requests are only logged");
}

SdlHaptics::~SdlHaptics() {
    int more = 0;
    std::string kinds;
    for (const auto& [request, count] : unheard_) {
        // The first request of a kind was logged when made, so only repeats count here: 5
        // vibrations and 1 heavy impact give "4 more requests" and list "vibration 4".
        if (count <= 1) continue;
        more += count - 1;
        kinds += (kinds.empty() ? "" : ", ") + request + " " + std::to_string(count - 1);
    }
    if (more > 0)
        log_.diagnostic("haptics: " + std::to_string(more) + " more request" + (more == 1 ? "" : "s") +
                        " without a controller attached (" + kinds + ")");
    // The controller is closed while its subsystem is still up.
    if (controller_) SDL_GameControllerClose(controller_);
    if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlHaptics::impactMedium() { rumble("medium impact", 0.5f, 40); }
void SdlHaptics::impactHeavy() { rumble("heavy impact", 1.0f, 60); }
void SdlHaptics::vibrate() { rumble("vibration", 0.7f, 200); }

// The controller opened earlier if it is still plugged in, else the first game controller now
// attached. Controllers come and go while the game runs, so this is asked on every request.
_SDL_GameController* SdlHaptics::attachedController() {
    if (!subsystemUp_) return nullptr;
    SDL_GameControllerUpdate();  // notices controllers plugged or pulled since the last request
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
    if (controller_) {
        SDL_GameControllerClose(controller_);
        // A null pointer lets the loop below pick a replacement.
        controller_ = nullptr;
    }
    for (int i = 0, n = SDL_NumJoysticks(); i < n && !controller_; ++i)
        if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
    return controller_;
}

void SdlHaptics::rumble(std::string_view request, float strength, unsigned milliseconds) {
    SDL_GameController* controller = attachedController();
    if (!controller) {
        // An existing tally is left alone, so the increment yields 1 only the first time a kind
        // goes unheard.
        auto [at, first] = unheard_.try_emplace(std::string(request), 0);
        if (++at->second == 1)
            log_.diagnostic("haptics: " + std::string(request) + " requested, no controller attached");
        return;
    }
    // Strength must stay within 0 to 1 to fit 16 bits; 0.5 gives 32767.5, cut to 32767.
    const auto motor = static_cast<Uint16>(strength * 0xFFFF);
    if (SDL_GameControllerRumble(controller, motor, motor, milliseconds) != 0) {
        const char* name = SDL_GameControllerName(controller);
        log_.diagnostic("haptics: " + std::string(request) + " requested, controller \"" + (name ? name : "unnamed") +
                        "\" cannot rumble (" + SDL_GetError() + ")");
    }
}

}  // namespace br
