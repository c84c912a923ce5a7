#include "engine/scene_box_sweep.h"

#include <algorithm>
#include <cmath>

#include "engine/builtin_components.h"
#include "engine/world.h"

namespace br::engine {
namespace {

// A box on a body's object or below one moves with it, and one below `ignore` is the sweeper's own.
bool holdsBack(const BoxColliderComponent& c, const GameObject* ignore) {
    if (c.isTrigger()) return false;
    for (const GameObject* p = &c.gameObject(); p; p = p->parent())
        if (p == ignore || p->GetComponent<Rigidbody>() || p->GetComponent<VehicleController>()) return false;
    return true;
}

// Where along from..to a sphere of `radius` first meets the box of `c` (0..1), or nothing; a box
// thinner than `thin` both ways, and one the start already touches, hold nothing back.
std::optional<float> sweptHit(const BoxColliderComponent& c, const SphereSweep& sweep) {
    Transform& t = c.transform();
    const Vec3 scale = t.localScale();
    const Vec3 half{std::fabs(c.size().x * scale.x) / 2, std::fabs(c.size().y * scale.y) / 2,
                    std::fabs(c.size().z * scale.z) / 2};
    if (half.x * 2 < sweep.thin && half.z * 2 < sweep.thin) return std::nullopt;
    const Vec3 centre =
        t.position() + t.rotation().rotate({c.center().x * scale.x, c.center().y * scale.y, c.center().z * scale.z});
    // In the box's frame, against the box grown by the radius (slabs; its rounded edges are
    // taken as square, so the sphere stops a little early at a corner).
    const Quat back = t.rotation().conjugate();
    const Vec3 a = back.rotate(sweep.from - centre), d = back.rotate(sweep.to - sweep.from);
    const float r = sweep.radius;
    float enter = 0, leave = 1;
    bool missed = false, inside = true;
    const float pa[3] = {a.x, a.y, a.z}, pd[3] = {d.x, d.y, d.z}, ph[3] = {half.x + r, half.y + r, half.z + r};
    for (int k = 0; k < 3 && !missed; ++k) {
        if (std::fabs(pa[k]) > ph[k]) inside = false;
        if (std::fabs(pd[k]) < 1e-6f) {
            if (std::fabs(pa[k]) > ph[k]) missed = true;
            continue;
        }
        float t0 = (-ph[k] - pa[k]) / pd[k], t1 = (ph[k] - pa[k]) / pd[k];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) missed = true;
    }
    if (missed || inside) return std::nullopt;
    return enter;
}

}  // namespace

std::optional<float> sweepSphereThroughSceneBoxes(const World& world, const SphereSweep& sweep) {
    std::optional<float> nearest;
    for (const BoxColliderComponent* c : world.activeComponentsOf<BoxColliderComponent>())
        if (holdsBack(*c, sweep.ignore))
            if (const auto hit = sweptHit(*c, sweep); hit && (!nearest || *hit < *nearest)) nearest = hit;
    return nearest;
}

}  // namespace br::engine
