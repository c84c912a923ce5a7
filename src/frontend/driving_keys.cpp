#include "frontend/driving_keys.h"

#include <algorithm>

#include "render/scene_view.h"
#include "route/back_on_the_road.h"
#include "screens/driving_hints.h"
#include "screens/game_play_ui_manager.h"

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
    bool keyHeld[kDrivingActions] = {};
    for (int i = 0; i < kDrivingActions; ++i)
        for (int code : bindings.of(static_cast<DrivingAction>(i)))
            keyHeld[i] = keyHeld[i] || (code > 0 && static_cast<std::size_t>(code) < keyboard.size() && keyboard[code]);
    // A gamepad presses the same buttons as the keys: either holds them.
    bool now[kDrivingActions] = {};
    for (int i = 0; i < kDrivingActions; ++i) now[i] = keyHeld[i] || pad.held[i];
    liftOnPress(now, bindings);
    if (engine::DrivingInputs* controls = drivingButtons(world_)) {
        const Ref<Button> buttons[kDrivingButtons] = {controls->throttle, controls->brake, controls->left,
                                                      controls->right, controls->handbrake};
        for (int i = 0; i < kDrivingButtons; ++i) {
            if (now[i] == held_[i]) continue;
            held_[i] = now[i];
            world_.queuePointerEvent([button = buttons[i], down = now[i]] {
                if (Button* b = button.get()) down ? b->pointerDown() : b->pointerUp();
            });
        }
        padAnalog(keyHeld, pad);
        return;
    }
    VehicleController* vehicle = render::activeVehicle(world_);
    if (!vehicle) return;
    // Driven directly, the pad's triggers and stick keep their in-between values.
    auto amount = [](bool key, float analog) { return std::max(key ? 1.0f : 0.0f, analog); };
    const float steer = std::clamp((now[3] ? 1.0f : 0.0f) - (now[2] ? 1.0f : 0.0f) + pad.steer, -1.0f, 1.0f);
    vehicle->setDriverControls({amount(now[0], pad.throttle), amount(now[1], pad.brake), now[4] ? 1.0f : 0.0f, steer});
}

void DrivingKeys::liftOnPress(const bool (&now)[kDrivingActions], const ControlBindings& bindings) {
    const bool held = now[static_cast<int>(DrivingAction::Lift)];
    const bool pressed = held && !liftHeld_;
    liftHeld_ = held;
    // The HUD's hint names the key as it is bound now.
    DrivingHints::liftKeyName = keyName(bindings.of(DrivingAction::Lift)[0]);
    if (DrivingHints::liftKeyName.empty())
        DrivingHints::liftKeyName = padInputName(bindings.padOf(DrivingAction::Lift));
    if (!pressed) return;
    // The key presses the HUD's Lift button where the scene has one, as a click on it would, so the
    // press is the player's as the replay records it; without one it asks for the lift itself.
    world_.queuePointerEvent([] {
        if (GamePlayUIManager* hud = GamePlayUIManager::instance.get())
            if (GameObject* lift = hud->LiftBtn.get())
                if (auto* button = lift->GetComponent<Button>(); button && lift->activeInHierarchy()) {
                    button->click();
                    return;
                }
        if (BackOnTheRoad* road = BackOnTheRoad::instance.get()) road->Lift();
    });
}

void DrivingKeys::padAnalog(const bool (&keyHeld)[kDrivingActions], const PadDriving& pad) {
    // A key held for the same action gives it fully.
    const bool throttle = !keyHeld[static_cast<int>(DrivingAction::Throttle)];
    const bool brake = !keyHeld[static_cast<int>(DrivingAction::Brake)];
    const bool steer =
        !keyHeld[static_cast<int>(DrivingAction::Left)] && !keyHeld[static_cast<int>(DrivingAction::Right)];
    const bool analog = pad.throttle > 0 || pad.brake > 0 || pad.steer != 0;
    // Once more after the pad is let go, so what it gave last is let go too.
    if (!analog && !padAnalog_) return;
    padAnalog_ = analog;
    world_.queuePointerEvent([this, pad, throttle, brake, steer] {
        VehicleController* vehicle = render::activeVehicle(world_);
        if (!vehicle || !vehicle->canControl()) return;
        VehicleController::DriverControls c = vehicle->driverControls();
        if (throttle) c.throttle = pad.throttle;
        if (brake) c.brake = pad.brake;
        if (steer) c.steer = pad.steer;
        vehicle->setDriverControls(c);
    });
}

void DrivingKeys::letGo() {
    if (engine::DrivingInputs* c = drivingButtons(world_)) {
        const Ref<Button> buttons[kDrivingButtons] = {c->throttle, c->brake, c->left, c->right, c->handbrake};
        for (int i = 0; i < kDrivingButtons; ++i) {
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
