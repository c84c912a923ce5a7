// The player's driving keys and pad as the scene's driving buttons. Each frame the keys held (as the
// keyboard's state says, by scancode) and the pad's reading press and release the scene's throttle,
// brake, left, right and hand brake buttons through queued pointer events, so a key acts as the
// on-screen button does, feedback included; only a change is sent. Past the press its buttons make,
// the pad's triggers and stick keep their in-between values, set on the vehicle directly (it eases
// toward them as toward a key's). A scene without driving buttons has its active vehicle's inputs
// set directly. The lift key or pad button, on its press, puts the bus back on the road as the
// HUD's Lift button does.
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
    // The five actions the driving buttons take; the lift is a press of its own.
    static constexpr int kDrivingButtons = 5;
    void liftOnPress(const bool (&now)[kDrivingActions], const ControlBindings& bindings);
    void padAnalog(const bool (&keyHeld)[kDrivingActions], const PadDriving& pad);

    engine::World& world_;
    bool held_[kDrivingButtons] = {};
    bool liftHeld_ = false;
    bool padAnalog_ = false;  // the pad gave in-between values last frame
};

}  // namespace br::app::window
