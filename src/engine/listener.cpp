#include "engine/listener.h"

#include <algorithm>
#include <cmath>

#include "engine/camera_choice.h"
#include "engine/world.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/vehicle.h"

namespace br::engine {

Heard heardFrom(const World& world, Vec3 where, float hearingDistance) {
    const Transform* ear = nullptr;
    if (Camera* c = viewingCamera(world))
        ear = &c->transform();
    else if (FollowCamera* f = world.activeComponentsOf<FollowCamera>().front())
        ear = &f->transform();
    if (!ear) return {};
    const Vec3 away = where - ear->position();
    const float distance = away.length();
    Heard h;
    const float near = hearingDistance > 0 ? std::clamp(1 - distance / hearingDistance, 0.0f, 1.0f) : 1.0f;
    h.gain = near * near;  // fades faster towards the edge, as a sound thins out
    // The listener's right is its own +X. Close by, a sound is all around rather than to a side.
    if (distance > 0.5f)
        h.pan = std::clamp(dot(ear->rotation().rotate({1, 0, 0}), away) / distance, -1.0f, 1.0f) * 0.8f;
    return h;
}

Heard heardFrom(const Component& source, float hearingDistance) {
    return heardFrom(static_cast<const World&>(source.runtime()), source.transform().position(), hearingDistance);
}

}  // namespace br::engine
