/*
 * Keeps the tables that tie driving actions to keys and pad controls, and looks them up in both
 * directions. The enum's value is the index into the names, the keys and the pad controls alike,
 * so all of them must keep the same order. Binding takes a control away from its former place
 * before storing it, which lets the reverse lookups stop at the first match.
 */
#include "frontend/control_bindings.h"

#include <SDL.h>

#include <string>

namespace br::app::window {

namespace {
struct ActionNames {
    const char* shown;
    const char* key;
};
// A missing row would still compile and leave null names, which actionFromKey would then compare
// against.
constexpr ActionNames kNames[kDrivingActions] = {{"Throttle", "throttle"},    {"Brake", "brake"},
                                                 {"Steer left", "left"},      {"Steer right", "right"},
                                                 {"Hand brake", "handbrake"}, {"Back on the road", "lift"}};
}  // namespace

const char* actionName(DrivingAction action) { return kNames[static_cast<int>(action)].shown; }
const char* actionKey(DrivingAction action) { return kNames[static_cast<int>(action)].key; }

std::optional<DrivingAction> actionFromKey(std::string_view key) {
    for (int i = 0; i < kDrivingActions; ++i)
        if (key == kNames[i].key) return static_cast<DrivingAction>(i);
    return std::nullopt;
}

ControlBindings ControlBindings::defaults() {
    ControlBindings b;
    b.keys = {{{SDL_SCANCODE_UP, SDL_SCANCODE_W},
               {SDL_SCANCODE_DOWN, SDL_SCANCODE_S},
               {SDL_SCANCODE_LEFT, SDL_SCANCODE_A},
               {SDL_SCANCODE_RIGHT, SDL_SCANCODE_D},
               {SDL_SCANCODE_SPACE, 0},
               {SDL_SCANCODE_R, 0}}};
    // Steering left and right share one stick axis and differ only in the flag.
    b.pad = {PadInput::axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, true),
             PadInput::axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, true),
             PadInput::axis(SDL_CONTROLLER_AXIS_LEFTX, false),
             PadInput::axis(SDL_CONTROLLER_AXIS_LEFTX, true),
             PadInput::button(SDL_CONTROLLER_BUTTON_X),
             PadInput::button(SDL_CONTROLLER_BUTTON_Y)};
    return b;
}

void ControlBindings::bind(DrivingAction action, int slot, int scancode) {
    if (slot < 0 || slot >= kKeysPerAction) return;
    // Clearing runs over this action's own places too. From the defaults, putting W on the brake's
    // slot 0 takes it from the throttle's slot 1 and replaces Down, leaving the brake with W and
    // S. A scancode of 0 just empties the slot.
    if (scancode != 0)
        for (auto& places : keys)
            for (int& key : places)
                if (key == scancode) key = 0;
    keys[static_cast<int>(action)][slot] = scancode;
}

std::optional<DrivingAction> ControlBindings::actionOf(int scancode) const {
    // Empty places hold 0, so without this test 0 would match the first of them, the hand brake's
    // second place in the defaults.
    if (scancode == 0) return std::nullopt;
    for (int i = 0; i < kDrivingActions; ++i)
        for (int key : keys[i])
            if (key == scancode) return static_cast<DrivingAction>(i);
    return std::nullopt;
}

void ControlBindings::bindPad(DrivingAction action, PadInput input) {
    // An invalid input leaves the present binding as it was.
    if (!input.valid()) return;
    if (input.kind != PadInput::Kind::None)
        for (PadInput& other : pad)
            if (other == input) other = {};
    pad[static_cast<int>(action)] = input;
}

std::optional<DrivingAction> ControlBindings::padActionOf(PadInput input) const {
    if (input.kind == PadInput::Kind::None) return std::nullopt;
    for (int i = 0; i < kDrivingActions; ++i)
        if (pad[i] == input) return static_cast<DrivingAction>(i);
    return std::nullopt;
}

std::string keyName(int scancode) {
    // Checked before the cast, so a number outside SDL's table gives the same empty name as no
    // key.
    if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES) return "";
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
}

int keyFromName(std::string_view name) {
    if (name.empty()) return 0;
    // The copy supplies the terminating null that SDL needs and a string_view may lack.
    const SDL_Scancode code = SDL_GetScancodeFromName(std::string(name).c_str());
    return code == SDL_SCANCODE_UNKNOWN ? 0 : static_cast<int>(code);
}

}  // namespace br::app::window
