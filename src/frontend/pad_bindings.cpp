/*
 * Converts a pad control between three forms: the PadInput the game holds, the key text kept in
 * settings and the name shown to the player. Key text is built from SDL's own control names, with
 * a closing + or - for an axis direction. Each conversion goes through PadInput::valid, so an
 * index out of range or a trigger pushed backwards never becomes a key or gets read from one.
 */
#include "frontend/pad_bindings.h"

#include <SDL.h>

namespace br::app::window {

// The header spells these numbers out without including SDL; the build stops here if SDL's counts
// or trigger positions differ.
static_assert(kPadAxes == SDL_CONTROLLER_AXIS_MAX && kPadButtons == SDL_CONTROLLER_BUTTON_MAX);
static_assert(kLeftTriggerAxis == SDL_CONTROLLER_AXIS_TRIGGERLEFT &&
              kRightTriggerAxis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT);

namespace {

bool isTrigger(int axis) { return axis == kLeftTriggerAxis || axis == kRightTriggerAxis; }

// The six axes, each way: sticks by the way they are pushed (SDL's y grows downward).
constexpr const char* kAxisNames[kPadAxes][2] = {
    {"Left stick left", "Left stick right"},   {"Left stick up", "Left stick down"},
    {"Right stick left", "Right stick right"}, {"Right stick up", "Right stick down"},
    {"Left trigger", "Left trigger"},          {"Right trigger", "Right trigger"}};

// In SDL's button order, since the index picks the name. These 15 cover indexes 0 to 14;
// padInputName handles the later ones.
constexpr const char* kButtonNames[] = {"A",
                                        "B",
                                        "X",
                                        "Y",
                                        "Back",
                                        "Guide",
                                        "Start",
                                        "Left stick press",
                                        "Right stick press",
                                        "Left shoulder",
                                        "Right shoulder",
                                        "D-pad up",
                                        "D-pad down",
                                        "D-pad left",
                                        "D-pad right"};

}  // namespace

bool PadInput::valid() const {
    switch (kind) {
        case Kind::None: return true;
        case Kind::Button: return index >= 0 && index < kPadButtons;
        case Kind::AxisPositive: return index >= 0 && index < kPadAxes;
        // A trigger rests at zero and has no negative side.
        case Kind::AxisNegative: return index >= 0 && index < kPadAxes && !isTrigger(index);
    }
    return false;
}

std::string padInputKey(PadInput input) {
    if (!input.valid()) return "";
    switch (input.kind) {
        case PadInput::Kind::None: return "";
        case PadInput::Kind::Button: {
            const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(input.index));
            return name ? name : "";
        }
        case PadInput::Kind::AxisPositive:
        case PadInput::Kind::AxisNegative: {
            const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(input.index));
            if (!name) return "";
            // The left stick pushed left is axis 0, negative, and gives "leftx-".
            return std::string(name) + (input.kind == PadInput::Kind::AxisPositive ? "+" : "-");
        }
    }
    return "";
}

// An empty key is a valid answer, a control left unset, and differs from nullopt, which means the
// text was not understood.
std::optional<PadInput> padInputFromKey(std::string_view key) {
    if (key.empty()) return PadInput{};
    const char last = key.back();
    // The last character tells an axis from a button.
    if (last == '+' || last == '-') {
        const SDL_GameControllerAxis axis =
            SDL_GameControllerGetAxisFromString(std::string(key.substr(0, key.size() - 1)).c_str());
        if (axis == SDL_CONTROLLER_AXIS_INVALID) return std::nullopt;
        const PadInput input = PadInput::axis(axis, last == '+');
        // "righttrigger-" names a real axis but is refused here for its direction.
        return input.valid() ? std::optional(input) : std::nullopt;
    }
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(std::string(key).c_str());
    if (button == SDL_CONTROLLER_BUTTON_INVALID) return std::nullopt;
    const PadInput input = PadInput::button(button);
    return input.valid() ? std::optional(input) : std::nullopt;
}

std::string padInputName(PadInput input) {
    if (!input.valid() || input.kind == PadInput::Kind::None) return "-";
    if (input.kind == PadInput::Kind::Button) {
        // Buttons from index 15 on have no name in the table and show SDL's key instead.
        if (input.index < static_cast<int>(std::size(kButtonNames))) return kButtonNames[input.index];
        return padInputKey(input);
    }
    return kAxisNames[input.index][input.kind == PadInput::Kind::AxisPositive ? 1 : 0];
}

}  // namespace br::app::window
