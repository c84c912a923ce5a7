// The short line that tells a player at the wheel which keys drive, written into the scene's
// DrivingKeysLine text as the keys are bound now, so it follows a rebinding at once. It is shown
// at the first start of play in a run only: once the player has seen it, later levels' lines stay
// empty (an empty text draws nothing).
#pragma once

#include <string>

#include "engine/ui_roles.h"
#include "engine/world.h"
#include "frontend/control_bindings.h"

namespace br::app::window {

// "Keys: Up/W go   Down/S brake   Left/A, Right/D steer   Space hand brake", from the bindings;
// an action bound to no key is left out.
std::string drivingKeysLine(const ControlBindings& keys);

class KeysLine {
public:
    // Once a frame, before the world steps.
    void update(engine::World& world, const ControlBindings& keys);

private:
    Ref<engine::DrivingKeysLine> shown_;  // the line of the first start of play
    bool seen_ = false;
};

}  // namespace br::app::window
