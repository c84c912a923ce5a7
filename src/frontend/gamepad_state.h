// What a gamepad says, as plain values: the driving it asks for and the direction a D-pad press
// moves the focus in a menu. The SDL side (gamepads.h) fills it; these rules are tested without a
// controller.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "frontend/control_bindings.h"
#include "frontend/window_layout.h"

namespace br::app::window {

// The stick and triggers as SDL's game-controller layer reads them (-32768..32767, triggers
// 0..32767). The sticks also reach the runtime's joystick axes through the input feed.
struct PadAxes {
    std::int16_t leftX = 0;
    std::int16_t leftTrigger = 0;
    std::int16_t rightTrigger = 0;
    bool handbrakeButton = false;
};

// Every axis and button of the driving pad, as SDL reads them, for controls the player rebound.
struct PadReading {
    std::array<std::int16_t, kPadAxes> axes{};
    std::array<bool, kPadButtons> buttons{};
};

// The pad's driving: analog values for a vehicle driven directly, and which of the driving
// actions (throttle, brake, left, right, hand brake, lift) count as held, so the pad presses the
// same on-screen buttons the keys and the mouse do.
struct PadDriving {
    float throttle = 0, brake = 0, steer = 0;  // 0..1, 0..1, -1 (left)..1 (right)
    bool handbrake = false;
    bool held[kDrivingActions] = {};
};

// A stick nearer the centre than this reads as centred (worn sticks rest a little off it).
inline constexpr float kStickDeadZone = 0.2f;
// A trigger or stick pushed this far presses the driving button it stands for.
inline constexpr float kPressAt = 0.35f;

// How far a pad control is pushed, 0..1: a button is 0 or 1, a stick past its dead zone
// rescaled, a trigger past a little play.
float padAmount(const PadReading& pad, PadInput input);
PadDriving drivingFrom(const PadReading& pad, const ControlBindings& bindings);
// The default controls: the triggers, the left stick and X.
PadDriving drivingFrom(const PadAxes& axes);

enum class FocusMove { Up, Down, Left, Right };

// The control the focus goes to from `current` (an index into `rects`) in the direction asked: the
// nearest whose centre lies that way, nearer along the direction counting more than to the side;
// with nothing focused, the topmost-leftmost control. Nullopt when there is none; the focus then
// stays.
std::optional<int> nextFocus(const std::vector<ScreenRect>& rects, std::optional<int> current, FocusMove move);

// Tab's order: every control in reading order (rows from the top, a row being controls whose
// centres lie within half a control's height, left to right in it), wrapping round, so the
// keyboard reaches every one; `forward` false goes back. With nothing focused, the first (or the
// last going back).
std::optional<int> nextInReadingOrder(const std::vector<ScreenRect>& rects, std::optional<int> current, bool forward);

}  // namespace br::app::window
