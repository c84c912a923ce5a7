/*
 * Shapes the looped screech each frame from the sliding wheel with the least grip, scaled by
 * speed, and plays the brake clip once when a pedal goes down on the move. Both use the same
 * distance result, taken once per frame.
 */
#include "vehicle_parts/tyre_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/listener.h"
#include "platform/audio.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/vehicle.h"
#include "platform/vehicle_wheels.h"

namespace br::vehicle {
namespace {

constexpr float kScreechFullAt = 25;  // km/h: a slide below it is heard softer
constexpr float kBrakeHissAbove = 3;  // km/h: brakes put on standing make no hiss
constexpr float kPedalDown = 0.5f;

}  // namespace

void TyreSound::OnEnable() {
    loop_.start(*services().audio, skidClip);
    braking_ = false;
}

void TyreSound::OnDisable() { loop_.stop(*services().audio); }

void TyreSound::LateUpdate() {
    const VehicleController* vehicle = vehicle_.find(gameObject(), true);
    if (!vehicle) return;
    if (vehicle != castFrom_) {
        castFrom_ = vehicle;
        wheels_ = dynamic_cast<const VehicleWheels*>(vehicle);
    }
    const float speed = std::fabs(vehicle->speed());
    const Heard heard = engine::heardFrom(*this, hearingDistance);

    float slide = 0;
    if (const VehicleWheels* wheels = wheels_)
        for (const WheelPose& w : wheels->wheelPoses())
            if (w.inContact) slide = std::max(slide, std::clamp(1 - w.grip, 0.0f, 1.0f));
    // With volume 0.6, a worst grip of 0.7 and 12.5 km/h this gives 0.6 * 0.3 * 0.5 = 0.09.
    loop_.shape(*services().audio, volume * slide * std::clamp(speed / kScreechFullAt, 0.0f, 1.0f), 1, heard);

    const auto controls = vehicle->driverControls();
    const bool braking = std::max(controls.brake, controls.handbrake) >= kPedalDown;
    if (braking && !braking_ && speed > kBrakeHissAbove) services().audio->playHeard(brakeClip, volume, heard);
    // Stored even when too slow to hiss, so brakes held from a standstill stay silent as speed
    // passes 3 km/h.
    braking_ = braking;
}

}  // namespace br::vehicle
