// What each control does, as the settings page lists it: one line per action with its keyboard
// keys and its gamepad control. The window's input reads the same bindings.
#pragma once

#include <span>

namespace br::app::window {

struct ControlLine {
    const char* action;
    const char* keyboard;
    const char* gamepad;
};

std::span<const ControlLine> controlsList();

}  // namespace br::app::window
