// The controls that are fixed, as the settings page lists them below the driving ones (those are
// the player's, see control_bindings.h).
#pragma once

#include <span>

#include "frontend/control_bindings.h"

namespace br::app::window {

struct ControlLine {
    const char* action;
    const char* keyboard;
    const char* gamepad;
};

std::span<const ControlLine> fixedControls();

}  // namespace br::app::window
