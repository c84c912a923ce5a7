#include "engine/engine_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/camera_choice.h"
#include "engine/world.h"
#include "platform/audio.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "platform/vehicle.h"

namespace br::engine {
namespace {

// Where the player hears from: the camera the picture is drawn through, else the first active
// follow camera; none (a headless run) hears from the vehicle itself.
const Transform* listener(const World& world) {
    if (Camera* c = viewingCamera(world)) return &c->transform();
    for (FollowCamera* f : world.activeComponentsOf<FollowCamera>()) return &f->transform();
    return nullptr;
}

}  // namespace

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
    pitch_ = idlePitch + (topPitch - idlePitch) * revs + 0.08f * throttle;

    float distanceGain = 1, pan = 0;
    if (const Transform* ear = listener(static_cast<const World&>(runtime()))) {
        const Vec3 away = transform().position() - ear->position();
        const float distance = away.length();
        distanceGain = hearingDistance > 0 ? std::clamp(1 - distance / hearingDistance, 0.0f, 1.0f) : 1.0f;
        distanceGain *= distanceGain;  // fades faster near the edge, as a sound thins out
        // The listener's right: its own +X. Close by, the sound is all around rather than to a side.
        if (distance > 0.5f) pan = std::clamp(dot(ear->rotation().rotate({1, 0, 0}), away) / distance, -1.0f, 1.0f) * 0.8f;
    }
    pan_ = pan;
    heard_ = running ? volume * (0.45f + 0.55f * std::max(throttle, revs)) * distanceGain : 0.0f;
    services().audio->shapeLoop(loop_, heard_, pitch_, pan_);
}

}  // namespace br::engine
