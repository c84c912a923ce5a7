// What the controls do, as the settings page lists them: the gamepad's control for each driving
// action (the keys are the player's, see control_bindings.h), and the controls that are fixed.
#pragma once

#include <span>

#include "app/window/control_bindings.h"

namespace br::app::window {

struct ControlLine {
    const char* action;
    const char* keyboard;
    const char* gamepad;
};

const char* padControlFor(DrivingAction action);
std::span<const ControlLine> fixedControls();

}  // namespace br::app::window
