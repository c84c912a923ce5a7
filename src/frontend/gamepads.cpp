/*
 * Keeps the open SDL controllers in a map that follows the added and removed events, and takes the
 * first entry as the driving pad. Button presses are translated whichever open pad they come from,
 * while reading polls the driving pad alone. If the controller subsystem did not start, the map
 * stays empty, events are ignored and the reading is all at rest.
 */
#include "frontend/gamepads.h"

#include <SDL.h>

#include <string>
#include <system_error>

namespace br::app::window {

Gamepads::Gamepads(const std::filesystem::path& extraMappings, IDeviceLog& log) : log_(log) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log_.diagnostic(std::string("gamepad: controllers cannot be read (") + SDL_GetError() +
                        "); keyboard and mouse only");
        return;
    }
    up_ = true;
    // With an error code the check reports a missing or unreadable path as false instead of
    // throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(extraMappings, ec)) {
        const int added = SDL_GameControllerAddMappingsFromFile(extraMappings.string().c_str());
        if (added < 0)
            log_.diagnostic("gamepad: mappings " + extraMappings.string() + " cannot be read (" + SDL_GetError() +
                            "); the built-in ones are used");
    }
    // Pads already plugged in arrive as "added" events with the first poll.
}

Gamepads::~Gamepads() {
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    // SDL counts subsystem starts, so only a start that succeeded is undone, and only after the
    // pads are closed.
    if (up_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::optional<PadPress> Gamepads::handle(const SDL_Event& e) {
    if (!up_) return std::nullopt;
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // In an added event `which` is a device index, whereas a removed event carries the
            // instance id; the map is therefore keyed by the id asked from the opened pad.
            SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
            if (!pad) {
                log_.diagnostic(std::string("gamepad: cannot open a controller (") + SDL_GetError() + ")");
                return std::nullopt;
            }
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (pads_.count(id)) {
                SDL_GameControllerClose(pad);  // already open: SDL counted it twice
                return std::nullopt;
            }
            pads_[id] = pad;
            const char* name = SDL_GameControllerName(pad);
            log_.diagnostic(std::string("gamepad connected: ") + (name ? name : "unnamed controller"));
            return std::nullopt;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            const auto it = pads_.find(e.cdevice.which);
            if (it == pads_.end()) return std::nullopt;
            // Has to be worked out before the erase, which invalidates the iterator and makes the
            // next lowest id the first entry.
            const bool wasDriving = it == pads_.begin();
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            log_.diagnostic("gamepad disconnected");
            // Losing a pad that was not driving reports nothing to the caller.
            return wasDriving ? std::optional(PadPress::Disconnected) : std::nullopt;
        }
        case SDL_CONTROLLERBUTTONDOWN:
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadPress::Up;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadPress::Down;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadPress::Left;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadPress::Right;
                case SDL_CONTROLLER_BUTTON_A: return PadPress::Confirm;
                case SDL_CONTROLLER_BUTTON_B: return PadPress::Back;
                case SDL_CONTROLLER_BUTTON_START: return PadPress::Start;
                default: return std::nullopt;
            }
        default: return std::nullopt;
    }
}

PadReading Gamepads::reading() const {
    PadReading r;
    if (pads_.empty()) return r;
    // The map is ordered by id, so when the driving pad goes the next lowest takes over without
    // further bookkeeping.
    SDL_GameController* pad = pads_.begin()->second;
    for (int a = 0; a < kPadAxes; ++a)
        r.axes[a] = SDL_GameControllerGetAxis(pad, static_cast<SDL_GameControllerAxis>(a));
    for (int b = 0; b < kPadButtons; ++b)
        r.buttons[b] = SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(b)) != 0;
    return r;
}

}  // namespace br::app::window
