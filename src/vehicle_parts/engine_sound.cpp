/*
 * Holds one loop from OnEnable to OnDisable and reshapes it each frame from the vehicle's speed
 * and throttle.
 */
#include "vehicle_parts/engine_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/listener.h"
#include "platform/audio.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/vehicle.h"

namespace br::vehicle {

void EngineSound::OnEnable() { loop_.start(*services().audio, clip); }

void EngineSound::OnDisable() { loop_.stop(*services().audio); }

void EngineSound::LateUpdate() {
    if (!loop_.sounding()) return;
    const VehicleController* vehicle = vehicle_.find(gameObject(), true);
    const float speed = vehicle ? std::fabs(vehicle->speed()) : 0.0f;
    const float throttle = vehicle ? std::clamp(std::fabs(vehicle->driverControls().throttle), 0.0f, 1.0f) : 0.0f;
    const bool running = vehicle && vehicle->engineRunning();

    const float revs = topSpeed > 0 ? std::clamp(speed / topSpeed, 0.0f, 1.0f) : 0.0f;
    // With the default settings, 45 km/h at full throttle gives 0.7 + 1.2 * 0.5 + 0.08 = 1.38.
    pitch_ = idlePitch + (topPitch - idlePitch) * revs + 0.08f * throttle;

    const Heard heard = engine::heardFrom(*this, hearingDistance);
    pan_ = heard.pan;
    // A stopped engine only mutes the loop, which stays ready for a restart; idling keeps 0.45 of
    // `volume`.
    loop_.shape(*services().audio, running ? volume * (0.45f + 0.55f * std::max(throttle, revs)) : 0.0f, pitch_, heard);
}

}  // namespace br::vehicle
