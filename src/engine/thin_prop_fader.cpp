#include "engine/thin_prop_fader.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// Kept while the group's subtree reads the same stamp (no pose set in, above or below it, no child
// added or removed): the places are then bit for bit what reading the props again would give.
const ThinPropFader::KeptGroup& ThinPropFader::keptOf(std::size_t index, GameObject& group) {
    if (keptGroups_.size() <= index) keptGroups_.resize(index + 1);
    KeptGroup& k = keptGroups_[index];
    const std::uint64_t stamp = group.transform().subtreePoseStamp();
    if (k.group == group.ref() && k.stamp == stamp && k.children == group.childCount()) return k;
    k.group = group.ref();
    k.children = group.childCount();
    k.props.clear();
    k.minX = k.minZ = std::numeric_limits<float>::infinity();
    k.maxX = k.maxZ = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < k.children; ++i) {
        GameObject* prop = group.child(i);
        const Vec3 base = prop->transform().position();
        k.props.push_back({prop->ref(), base});
        k.minX = std::min(k.minX, base.x);
        k.maxX = std::max(k.maxX, base.x);
        k.minZ = std::min(k.minZ, base.z);
        k.maxZ = std::max(k.maxZ, base.z);
    }
    // Read after the places, so a move while reading them reads as another stamp next time.
    k.stamp = group.transform().subtreePoseStamp();
    return k;
}

void ThinPropFader::LateUpdate() {
    const World& world = static_cast<const World&>(runtime());
    const Camera* camera = viewingCamera(world);
    VehicleController* vehicle = nullptr;
    for (VehicleController* v : world.activeComponentsOf<VehicleController>()) {
        vehicle = v;
        break;
    }
    std::vector<ObjectRef>& now = inTheWay_;
    now.clear();
    if (camera && vehicle) {
        const Vec3 eye = camera->transform().position();
        const Vec3 at = vehicle->transform().position() + Vec3{0, 1.5f, 0};
        // A prop in the way stands within `reach` of the sight line on the ground, so within the
        // line's box grown by `reach` (and a margin for rounding: the box only passes props over).
        const float grow = reach * 1.01f + 0.01f;
        const float loX = std::min(eye.x, at.x) - grow, hiX = std::max(eye.x, at.x) + grow;
        const float loZ = std::min(eye.z, at.z) - grow, hiZ = std::max(eye.z, at.z) + grow;
        for (std::size_t gi = 0; gi < groups.size(); ++gi) {
            GameObject* group = groups[gi].get();
            if (!group || !group->activeInHierarchy()) continue;
            const KeptGroup& k = keptOf(gi, *group);
            if (k.maxX < loX || k.minX > hiX || k.maxZ < loZ || k.minZ > hiZ) continue;
            for (const KeptProp& p : k.props) {
                if (p.base.x < loX || p.base.x > hiX || p.base.z < loZ || p.base.z > hiZ) continue;
                if (!inTheWay(eye, at, p.base, propHeight, reach)) continue;
                GameObject* prop = p.prop.get();
                if (prop && prop->activeInHierarchy()) now.push_back(p.prop);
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
    fadedProps_.swap(now);
}

}  // namespace br::engine
