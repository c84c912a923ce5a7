/*
 * Hands out a fixed table of actions with the keyboard and gamepad controls for each; the array is
 * static, so the span stays valid after the call returns.
 */
#include "app/window/controls_list.h"

namespace br::app::window {

std::span<const ControlLine> controlsList() {
    static constexpr ControlLine kLines[] = {
        {"Throttle", "Up / W", "Right trigger"},
        {"Brake", "Down / S", "Left trigger"},
        {"Steer", "Left, Right / A, D", "Left stick"},
        {"Hand brake", "Space", "X"},
        {"Pause", "Escape", "Start"},
        {"Fullscreen", "F11", "-"},
        {"Move focus", "Tab (arrows on this panel)", "D-pad"},
        {"Choose", "Enter", "A"},
        {"Back", "Escape", "B"},
    };
    return kLines;
}

}  // namespace br::app::window
