#include "frontend/driving_keys.h"

#include <algorithm>

#include "render/scene_view.h"

namespace br::app::window {

namespace {

// The scene's driving controls: the first DrivingInputs, whether or not its object is active (as
// the buttons it names are found either way).
engine::DrivingInputs* drivingButtons(engine::World& world) {
    for (engine::DrivingInputs* c : world.componentsOf<engine::DrivingInputs>()) return c;
    return nullptr;
}

}  // namespace

void DrivingKeys::drive(std::span<const std::uint8_t> keyboard, const ControlBindings& bindings,
                        const PadDriving& pad) {
    bool now[kDrivingActions] = {};
    for (int i = 0; i < kDrivingActions; ++i)
        for (int code : bindings.of(static_cast<DrivingAction>(i)))
            now[i] = now[i] || (code > 0 && static_cast<std::size_t>(code) < keyboard.size() && keyboard[code]);
    // A gamepad presses the same buttons as the keys: either holds them.
    for (int i = 0; i < kDrivingActions; ++i) now[i] = now[i] || pad.held[i];
    if (engine::DrivingInputs* controls = drivingButtons(world_)) {
        const Ref<Button> buttons[kDrivingActions] = {controls->throttle, controls->brake, controls->left,
                                                      controls->right, controls->handbrake};
        for (int i = 0; i < kDrivingActions; ++i) {
            if (now[i] == held_[i]) continue;
            held_[i] = now[i];
            world_.queuePointerEvent([button = buttons[i], down = now[i]] {
                if (Button* b = button.get()) down ? b->pointerDown() : b->pointerUp();
            });
        }
        return;
    }
    VehicleController* vehicle = render::activeVehicle(world_);
    if (!vehicle) return;
    // Driven directly, the pad's triggers and stick keep their in-between values.
    auto amount = [](bool key, float analog) { return std::max(key ? 1.0f : 0.0f, analog); };
    const float steer = std::clamp((now[3] ? 1.0f : 0.0f) - (now[2] ? 1.0f : 0.0f) + pad.steer, -1.0f, 1.0f);
    vehicle->setDriverControls({amount(now[0], pad.throttle), amount(now[1], pad.brake), now[4] ? 1.0f : 0.0f, steer});
}

void DrivingKeys::letGo() {
    if (engine::DrivingInputs* c = drivingButtons(world_)) {
        const Ref<Button> buttons[kDrivingActions] = {c->throttle, c->brake, c->left, c->right, c->handbrake};
        for (int i = 0; i < kDrivingActions; ++i) {
            if (!held_[i]) continue;
            world_.queuePointerEvent([button = buttons[i]] {
                if (Button* b = button.get()) b->pointerUp();
            });
        }
    }
    for (bool& held : held_) held = false;
    if (VehicleController* vehicle = render::activeVehicle(world_)) vehicle->setDriverControls({});
}

}  // namespace br::app::window
