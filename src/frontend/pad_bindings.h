// The gamepad control the player gave each driving action: a button, or one way of an axis (a
// trigger pulled, a stick pushed left), numbered as SDL's game-controller layer numbers them.
// Kept beside the keys (control_bindings.h) in the window settings file, by SDL's names for them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace br::app::window {

inline constexpr int kPadAxes = 6;      // left stick x and y, right stick x and y, left and right trigger
inline constexpr int kPadButtons = 21;  // SDL's buttons, A to the touchpad
inline constexpr int kLeftTriggerAxis = 4;
inline constexpr int kRightTriggerAxis = 5;

struct PadInput {
    enum class Kind { None, Button, AxisPositive, AxisNegative };
    Kind kind = Kind::None;
    int index = 0;  // the button or the axis

    static PadInput button(int b) { return {Kind::Button, b}; }
    static PadInput axis(int a, bool positive) { return {positive ? Kind::AxisPositive : Kind::AxisNegative, a}; }
    // A trigger only pulls one way; an index past SDL's is no control.
    bool valid() const;

    friend bool operator==(const PadInput&, const PadInput&) = default;
};

// As the settings file writes it ("x", "righttrigger+", "leftx-"); "" for none.
std::string padInputKey(PadInput input);
// Nullopt when the name is no pad control; "" is none.
std::optional<PadInput> padInputFromKey(std::string_view key);
// As the settings page shows it ("Right trigger", "Left stick left", "X", "-" for none).
std::string padInputName(PadInput input);

}  // namespace br::app::window
