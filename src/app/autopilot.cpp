#include "app/autopilot.h"

#include <cmath>
#include <functional>
#include <limits>

#include "engine/builtin_components.h"
#include "platform/vehicle.h"

namespace br::app {

namespace {

// Frames to wait after a press, so the screens read as a player would see them.
constexpr long long kPause = 45;

void forEachObject(const engine::SceneObject& o, const std::function<void(const engine::SceneObject&)>& f) {
    f(o);
    for (const auto& c : o.children()) forEachObject(*c, f);
}

void forEachObject(engine::World& world, const std::function<void(const engine::SceneObject&)>& f) {
    for (const auto& r : world.roots()) forEachObject(*r, f);
}

}  // namespace

bool Autopilot::pressShownButtonBoundTo(std::string_view operation) {
    engine::ButtonWidget* found = nullptr;
    forEachObject(world_, [&](const engine::SceneObject& o) {
        if (found || !o.activeInHierarchy()) return;
        for (const auto& c : o.components())
            if (auto* b = dynamic_cast<engine::ButtonWidget*>(c.get()); b && b->isActiveAndEnabled() && b->interactable())
                for (const auto& binding : b->onClick)
                    if (binding.operation == operation) found = b;
    });
    if (!found) return false;
    found->click();
    waitUntilFrame_ = world_.frameCount() + kPause;
    return true;
}

void Autopilot::act() {
    if (world_.frameCount() < waitUntilFrame_) return;
    // Outcome screens first, then the way into play, then driving.
    if (pressShownButtonBoundTo("RetryBtn") || pressShownButtonBoundTo("Restart")) return;
    if (pressShownButtonBoundTo("PlayClick") || pressShownButtonBoundTo("SelectOrBuy")) return;
    if (pressShownButtonBoundTo("ClossInstructions")) return;
    drive();
}

void Autopilot::drive() {
    VehicleController* vehicle = nullptr;
    forEachObject(world_, [&](const engine::SceneObject& o) {
        if (vehicle || !o.activeInHierarchy()) return;
        if (auto* v = o.GetComponent<VehicleController>()) vehicle = v;
    });
    if (!vehicle) return;
    const Vec3 at = vehicle->transform().position();
    float best = std::numeric_limits<float>::max();
    std::optional<Vec3> goal;
    forEachObject(world_, [&](const engine::SceneObject& o) {
        if (!o.activeInHierarchy() || (o.tag() != "Checkpoint" && o.tag() != "finish")) return;
        const float d = (o.position() - at).length();
        if (d < best) {
            best = d;
            goal = o.position();
        }
    });
    vehicle->setThrottleInput(goal ? 1.0f : 0.0f);
    if (!goal) return;
    const Vec3 to = vehicle->transform().rotation().conjugate().rotate(*goal - at);
    const float angle = std::atan2(to.x, to.z);
    vehicle->setSteerInput(std::fmax(-1.0f, std::fmin(1.0f, angle * 2.0f)));
}

}  // namespace br::app
