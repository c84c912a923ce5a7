#include "app/autopilot.h"

#include <cmath>
#include <limits>

#include "engine/builtin_components.h"
#include "platform/vehicle.h"

namespace br::app {

namespace {

// Frames to wait after a press, so the screens read as a player would see them.
constexpr long long kPause = 45;

bool boundTo(const engine::ButtonWidget& button, std::string_view operation) {
    for (const auto& binding : button.onClick)
        if (binding.operation == operation) return true;
    return false;
}

}  // namespace

bool Autopilot::pressShownButtonBoundTo(std::string_view operation) {
    engine::ButtonWidget* found = nullptr;
    for (auto* b : world_.activeComponentsOf<engine::ButtonWidget>())
        if (b->interactable() && boundTo(*b, operation)) {
            found = b;
            break;
        }
    if (!found) return false;
    found->click();
    waitUntilFrame_ = world_.frameCount() + kPause;
    return true;
}

void Autopilot::act() {
    if (world_.frameCount() < waitUntilFrame_) return;
    // Outcome screens first, then the way into play (the menu's Start, its Play button that opens
    // a loading screen, the game's own Play), then driving.
    if (pressShownButtonBoundTo("RetryBtn") || pressShownButtonBoundTo("Restart")) return;
    if (pressShownButtonBoundTo("MainStartBtn") || pressShownButtonBoundTo("ChangeToSpecific")) return;
    if (pressShownButtonBoundTo("PlayClick") || pressShownButtonBoundTo("SelectOrBuy")) return;
    if (pressShownButtonBoundTo("ClossInstructions")) return;
    drive();
}

void Autopilot::drive() {
    VehicleController* vehicle = world_.componentsOnActiveObjects<VehicleController>().front();
    if (!vehicle) return;
    const Vec3 at = vehicle->transform().position();
    // The nearest active checkpoint or finish; of two as near, the first in the scene.
    const engine::SceneObject* goal = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const char* tag : {"Checkpoint", "finish"})
        for (const engine::SceneObject* o : world_.objectsWithTag(tag)) {
            const float d = (o->position() - at).length();
            if (d < best || (goal && d == best && world_.precedesInScene(*o, *goal))) {
                best = d;
                goal = o;
            }
        }
    // Driven as a player drives: through the player's controls, never the scripted inputs.
    VehicleController::DriverControls c = vehicle->driverControls();
    c.throttle = goal ? 1.0f : 0.0f;
    if (goal) {
        const Vec3 to = vehicle->transform().rotation().conjugate().rotate(goal->position() - at);
        const float angle = std::atan2(to.x, to.z);
        c.steer = std::fmax(-1.0f, std::fmin(1.0f, angle * 2.0f));
    }
    vehicle->setDriverControls(c);
}

}  // namespace br::app
