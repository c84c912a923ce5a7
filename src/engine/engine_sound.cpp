/*
 * Holds one audio loop from OnEnable to OnDisable and reshapes its volume, pitch and pan in each
 * LateUpdate from the vehicle's state and the listener's position. A loop id of 0 means none is
 * held, which makes LateUpdate do nothing.
 */
#include "engine/engine_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/listener.h"
#include "engine/world.h"
#include "platform/audio.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/vehicle.h"

namespace br::engine {

void EngineSound::OnEnable() {
    if (loop_ == 0) loop_ = services().audio->startLoop(clip);
}

void EngineSound::OnDisable() {
    if (loop_ != 0) services().audio->stopLoop(loop_);
    loop_ = 0;
}

void EngineSound::LateUpdate() {
    if (loop_ == 0) return;
    const auto* vehicle = GetComponent<VehicleController>();
    const float speed = vehicle ? std::fabs(vehicle->speed()) : 0.0f;
    const float throttle = vehicle ? std::clamp(std::fabs(vehicle->driverControls().throttle), 0.0f, 1.0f) : 0.0f;
    const bool running = vehicle && vehicle->engineRunning();

    const float revs = topSpeed > 0 ? std::clamp(speed / topSpeed, 0.0f, 1.0f) : 0.0f;
    // With the default settings, 45 km/h at full throttle gives 0.7 + 1.2 * 0.5 + 0.08 = 1.38.
    pitch_ = idlePitch + (topPitch - idlePitch) * revs + 0.08f * throttle;

    const Heard heard = heardFrom(static_cast<const World&>(runtime()), transform().position(), hearingDistance);
    const float distanceGain = heard.gain, pan = heard.pan;
    pan_ = pan;
    // An idling engine keeps 45% of the volume; with the engine off the loop stays held at zero
    // volume.
    heard_ = running ? volume * (0.45f + 0.55f * std::max(throttle, revs)) * distanceGain : 0.0f;
    services().audio->shapeLoop(loop_, heard_, pitch_, pan_);
}

}  // namespace br::engine
