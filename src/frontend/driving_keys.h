// The player's driving keys and pad as the scene's driving buttons. Each frame the keys held (as the
// keyboard's state says, by scancode) and the pad's reading press and release the scene's throttle,
// brake, left, right and hand brake buttons through queued pointer events, so a key acts as the
// on-screen button does, feedback included; only a change is sent. A scene without driving buttons
// has its active vehicle's inputs set directly, the pad's in-between values kept.
#pragma once

#include <cstdint>
#include <span>

#include "engine/world.h"
#include "frontend/control_bindings.h"
#include "frontend/gamepad_state.h"

namespace br::app::window {

class DrivingKeys {
public:
    explicit DrivingKeys(engine::World& world) : world_(world) {}

    // `keyboard` is indexed by scancode, non-zero for a key held (as SDL_GetKeyboardState gives it).
    void drive(std::span<const std::uint8_t> keyboard, const ControlBindings& bindings, const PadDriving& pad);
    // Lets go of every driving button the keys hold and stops a vehicle driven directly, so nothing
    // drives on by itself when play resumes.
    void letGo();

private:
    engine::World& world_;
    bool held_[kDrivingActions] = {};
};

}  // namespace br::app::window
