#include "engine/thin_prop_fader.h"

#include <algorithm>
#include <cmath>

#include "engine/camera_choice.h"
#include "engine/mesh_renderer.h"
#include "engine/world.h"
#include "platform/describe.h"
#include "platform/vehicle.h"

namespace br::engine {
namespace {

std::uint64_t keyOf(SlotId id) { return (static_cast<std::uint64_t>(id.index) << 32) | id.generation; }

template <class F>
void eachRenderer(GameObject& o, F f) {
    for (int i = 0; i < o.componentCount(); ++i)
        if (auto* r = dynamic_cast<MeshRenderer*>(o.component(i))) f(*r);
    for (int i = 0; i < o.childCount(); ++i) eachRenderer(*o.child(i), f);
}

// The sight line from `eye` to `at` passes the upright post at `base` (up to `height`) within
// `reach`, between the two ends.
bool inTheWay(Vec3 eye, Vec3 at, Vec3 base, float height, float reach) {
    const float dx = at.x - eye.x, dz = at.z - eye.z;
    const float len2 = dx * dx + dz * dz;
    if (len2 < 1e-6f) return false;
    const float t = ((base.x - eye.x) * dx + (base.z - eye.z) * dz) / len2;
    if (t <= 0.02f || t >= 0.98f) return false;
    const float px = eye.x + dx * t - base.x, pz = eye.z + dz * t - base.z;
    if (px * px + pz * pz > reach * reach) return false;
    const float y = eye.y + (at.y - eye.y) * t;
    return y >= base.y - reach && y <= base.y + height;
}

}  // namespace

void ThinPropFader::describe(Describer& d) {
    d.field("groups", groups);
    d.field("fadedAlpha", fadedAlpha);
    d.field("reach", reach);
    d.field("propHeight", propHeight);
}

bool ThinPropFader::faded(const GameObject& prop) const {
    return std::any_of(fadedProps_.begin(), fadedProps_.end(), [&](const ObjectRef& r) { return r.get() == &prop; });
}

void ThinPropFader::fade(GameObject& prop, bool on) {
    eachRenderer(prop, [&](MeshRenderer& r) {
        const std::uint64_t key = keyOf(r.slot());
        if (on) {
            if (!kept_.contains(key)) kept_[key] = r.color.a;
            r.color.a = std::min(kept_[key], fadedAlpha);
        } else if (auto it = kept_.find(key); it != kept_.end()) {
            r.color.a = it->second;
            kept_.erase(it);
        }
    });
}

void ThinPropFader::OnDisable() {
    for (ObjectRef& p : fadedProps_)
        if (GameObject* o = p.get()) fade(*o, false);
    fadedProps_.clear();
}

void ThinPropFader::LateUpdate() {
    const World& world = static_cast<const World&>(runtime());
    const Camera* camera = viewingCamera(world);
    VehicleController* vehicle = nullptr;
    for (VehicleController* v : world.activeComponentsOf<VehicleController>()) {
        vehicle = v;
        break;
    }
    std::vector<ObjectRef> now;
    if (camera && vehicle) {
        const Vec3 eye = camera->transform().position();
        const Vec3 at = vehicle->transform().position() + Vec3{0, 1.5f, 0};
        for (const ObjectRef& g : groups) {
            GameObject* group = g.get();
            if (!group || !group->activeInHierarchy()) continue;
            for (int i = 0; i < group->childCount(); ++i) {
                GameObject* prop = group->child(i);
                if (prop->activeInHierarchy() && inTheWay(eye, at, prop->transform().position(), propHeight, reach))
                    now.push_back(prop->ref());
            }
        }
    }
    // Let go of those out of the way, then fade those newly in it.
    for (ObjectRef& p : fadedProps_) {
        GameObject* o = p.get();
        if (o && std::none_of(now.begin(), now.end(), [&](const ObjectRef& r) { return r.get() == o; }))
            fade(*o, false);
    }
    for (ObjectRef& p : now)
        if (GameObject* o = p.get()) fade(*o, true);
    fadedProps_ = std::move(now);
}

}  // namespace br::engine
