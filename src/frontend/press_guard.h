// A press of the player's that the window may stop before it reaches the button: a button bound to
// what cannot be undone (the full reset of the saved progress) asks first. The guard returns true
// when it took the press; the button is then clicked later, or never.
#pragma once

#include <functional>

#include "engine/builtin_components.h"

namespace br::app::window {

using PressGuard = std::function<bool(Ref<engine::ButtonWidget>)>;

// The button's click runs the full reset (an onClick bound to ResetLevels).
bool runsFullReset(const engine::ButtonWidget& button);

}  // namespace br::app::window
