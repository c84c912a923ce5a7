// The keys and gamepad controls that drive, as the player has set them: two keys and one pad
// control per driving action, rebound from the pause panel's settings and kept in the window
// settings file. Keys are SDL scancodes (where a key sits,
// so a layout change does not move the controls) and are written by their SDL names.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "frontend/pad_bindings.h"

namespace br::app::window {

// In the order of the scene's driving buttons (throttle, brake, left, right, hand brake), then
// the lift that puts the bus back on the road (the HUD's Lift button).
enum class DrivingAction { Throttle, Brake, Left, Right, Handbrake, Lift };
inline constexpr int kDrivingActions = 6;
inline constexpr int kKeysPerAction = 2;

const char* actionName(DrivingAction action);  // as the settings page shows it
const char* actionKey(DrivingAction action);   // as the settings file names it
std::optional<DrivingAction> actionFromKey(std::string_view key);

struct ControlBindings {
    // 0 is no key.
    std::array<std::array<int, kKeysPerAction>, kDrivingActions> keys{};
    std::array<PadInput, kDrivingActions> pad{};

    static ControlBindings defaults();
    // Puts `scancode` on one of the action's two places; a key drives one action only, so it
    // leaves any other place that held it.
    void bind(DrivingAction action, int slot, int scancode);
    // The action a key drives, if any.
    std::optional<DrivingAction> actionOf(int scancode) const;
    const std::array<int, kKeysPerAction>& of(DrivingAction action) const { return keys[static_cast<int>(action)]; }
    // The pad control of an action; as with keys, one drives one action only.
    void bindPad(DrivingAction action, PadInput input);
    std::optional<DrivingAction> padActionOf(PadInput input) const;
    PadInput padOf(DrivingAction action) const { return pad[static_cast<int>(action)]; }

    friend bool operator==(const ControlBindings&, const ControlBindings&) = default;
};

// The key's name as SDL gives it ("Up", "W", "Space"); "" for no key.
std::string keyName(int scancode);
// 0 when the name is no key SDL knows.
int keyFromName(std::string_view name);

}  // namespace br::app::window
