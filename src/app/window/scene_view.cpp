/*
 * Flattens a World into a list of coloured boxes and one view pose. A parent-first walk over
 * active objects feeds both the search for a vehicle and the snapshot, so "first" means first in
 * that walk. The snapshot collects boxes and looks for a camera in the same pass, and settles the
 * view last, because without a camera the view is fitted to the boxes.
 */
#include "app/window/scene_view.h"

#include <algorithm>
#include <functional>

namespace br::app::window {

namespace {

// An inactive object ends the descent, so its children are skipped even if they are active
// themselves.
void forEachActive(const engine::SceneObject& o, const std::function<void(const engine::SceneObject&)>& f) {
    if (!o.activeSelf()) return;
    f(o);
    for (const auto& c : o.children()) forEachActive(*c, f);
}

void forEachActive(const engine::World& world, const std::function<void(const engine::SceneObject&)>& f) {
    for (const auto& r : world.roots()) forEachActive(*r, f);
}

// Multiplies local scales up to the root, axis by axis, without regard to rotation between levels:
// 2 on a parent's x and 3 on the child's give 6.
Vec3 worldScale(const engine::SceneObject& o) {
    Vec3 s{1, 1, 1};
    for (const engine::SceneObject* p = &o; p; p = p->parentObject()) {
        const Vec3 l = p->localScale();
        s = {s.x * l.x, s.y * l.y, s.z * l.z};
    }
    return s;
}

Vec3 times(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

DrawBox boxAt(const engine::SceneObject& o, Vec3 localCentre, Vec3 localSize, Color color) {
    const Vec3 scale = worldScale(o);
    const Quat rotation = o.rotation();
    // The offset is scaled in the object's own axes before it is rotated; the other order would
    // stretch it along world axes.
    const Vec3 centre = o.position() + rotation.rotate(times(localCentre, scale));
    return {modelFromPose(centre, rotation, times(localSize, scale)), color, centre};
}

ViewPose overview(const std::vector<DrawBox>& boxes) {
    // Starting bounds keep the view usable with no boxes: reach is 40, so the eye sits at (0, 24,
    // -32), 40 from the origin. Boxes widen the bounds by their centres alone, not their sizes.
    Vec3 lo{-20, 0, -20}, hi{20, 0, 20};
    for (const auto& b : boxes) {
        lo = {std::min(lo.x, b.centre.x), std::min(lo.y, b.centre.y), std::min(lo.z, b.centre.z)};
        hi = {std::max(hi.x, b.centre.x), std::max(hi.y, b.centre.y), std::max(hi.z, b.centre.z)};
    }
    const Vec3 centre = (lo + hi) * 0.5f;
    const float reach = std::max(hi.x - lo.x, hi.z - lo.z);
    // From behind (-Z) and above, looking down at about 37 degrees.
    const Vec3 eye = centre + Vec3{0, reach * 0.6f, -reach * 0.8f};
    return {eye, lookRotation(centre - eye), false};
}

}  // namespace

// A matching tag wins over the layer, and the comparison is case-sensitive.
Color boxColor(const std::string& tag, int layer, bool trigger) {
    Color c{0.62f, 0.62f, 0.64f, 1};
    if (tag == "Checkpoint")
        c = {0.15f, 0.85f, 0.3f, 1};
    else if (tag == "finish")
        c = {1.0f, 0.76f, 0.1f, 1};
    else if (layer == kCoinLayer)
        c = {1.0f, 0.95f, 0.2f, 1};
    else if (layer == kPickupLayer)
        c = {0.25f, 0.5f, 1.0f, 1};
    if (trigger) c.a = 0.45f;
    return c;
}

VehicleController* activeVehicle(const engine::World& world) {
    VehicleController* found = nullptr;
    forEachActive(world, [&](const engine::SceneObject& o) {
        // The walk has no early exit, so the remaining objects are still visited but ignored once
        // a vehicle is found.
        if (found) return;
        for (const auto& c : o.components())
            if (auto* v = dynamic_cast<VehicleController*>(c.get()); v && v->enabled()) {
                found = v;
                return;
            }
    });
    return found;
}

SceneSnapshot snapshotScene(const engine::World& world) {
    SceneSnapshot snap;
    const engine::SceneObject* camera = nullptr;
    forEachActive(world, [&](const engine::SceneObject& o) {
        bool isVehicle = false;
        for (const auto& c : o.components())
            if (auto* v = dynamic_cast<VehicleController*>(c.get()); v && v->enabled()) isVehicle = true;
        if (isVehicle) {
            // The vehicle's own collider gives its shape when it has one.
            const BoxCollider* body = nullptr;
            for (const auto& c : o.components())
                if (auto* box = dynamic_cast<BoxCollider*>(c.get()); box && box->enabled() && !body) body = box;
            if (body)
                snap.boxes.push_back(boxAt(o, body->center(), body->size(), kVehicleColor));
            else
                snap.boxes.push_back(boxAt(o, {0, kVehicleBox.y / 2, 0}, kVehicleBox, kVehicleColor));
        } else {
            for (const auto& c : o.components())
                if (auto* box = dynamic_cast<BoxCollider*>(c.get()); box && box->enabled())
                    snap.boxes.push_back(
                        boxAt(o, box->center(), box->size(), boxColor(o.tag(), o.layer(), box->isTrigger())));
        }
        // The first object with an enabled FollowCamera keeps the role; a vehicle object can hold
        // it too.
        if (!camera)
            for (const auto& c : o.components())
                if (auto* f = dynamic_cast<FollowCamera*>(c.get()); f && f->enabled()) camera = &o;
    });
    snap.view = camera ? ViewPose{camera->position(), camera->rotation(), true} : overview(snap.boxes);
    return snap;
}

}  // namespace br::app::window
