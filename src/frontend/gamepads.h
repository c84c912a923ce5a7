// Game controllers through SDL2's game-controller layer, which names the buttons and axes of
// known pads from its own mapping database (more mappings are read from gamecontrollerdb.txt in the
// data directory when a player puts one there, or from SDL_GAMECONTROLLERCONFIG). Pads may come
// and go while the game runs; the first one connected drives.
#pragma once

#include <filesystem>
#include <map>
#include <optional>

#include "frontend/gamepad_state.h"
#include "platform/device_log.h"

union SDL_Event;
struct _SDL_GameController;

namespace br::app::window {

enum class PadPress { Up, Down, Left, Right, Confirm, Back, Start, Disconnected };

class Gamepads {
public:
    Gamepads(const std::filesystem::path& extraMappings, IDeviceLog& log);
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Opens and closes pads as they are plugged in and out (one line each) and turns a button
    // press into what it asks for; `Disconnected` when the driving pad went away.
    std::optional<PadPress> handle(const SDL_Event& event);
    // Every axis and button of the driving pad; all at rest without a pad.
    PadReading reading() const;

private:
    IDeviceLog& log_;
    bool up_ = false;
    std::map<int, _SDL_GameController*> pads_;  // by SDL instance id, the lowest driving
};

}  // namespace br::app::window
