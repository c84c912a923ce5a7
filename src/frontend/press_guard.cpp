/*
 * Finds the full reset by comparing each onClick operation's name; a button without bindings gives
 * false.
 */
#include "frontend/press_guard.h"

#include <algorithm>

namespace br::app::window {

bool runsFullReset(const engine::ButtonWidget& button) {
    return std::any_of(button.onClick.begin(), button.onClick.end(),
                       [](const engine::Binding& b) { return b.operation == "ResetLevels"; });
}

}  // namespace br::app::window
