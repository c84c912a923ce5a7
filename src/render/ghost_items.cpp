/*
 * Walks the bus's object tree depth first and appends one render item to the snapshot per enabled
 * mesh renderer. Each part's pose is first taken relative to the bus, by undoing the bus's
 * position and turn, and then set on the ghost's. Mesh and material indices come from the same
 * snapshot the items go into, so they mean nothing in another.
 */
#include "render/ghost_items.h"

#include <algorithm>

namespace br::app::render {
namespace {

void addSubtree(const engine::SceneObject& o, const GhostDraw& ghost, Vec3 busAt, Quat busTurnedBack,
                RenderSnapshot& snap) {
    // Returning here leaves out the children too, whatever their own state.
    if (!o.activeSelf()) return;
    if (const auto* r = o.GetComponent<engine::MeshRenderer>(); r && r->enabled()) {
        // Where the part sits on the bus, carried over to the ghost's pose.
        const Vec3 along = busTurnedBack.rotate(o.position() - busAt);
        const Quat turned = busTurnedBack * o.rotation();
        RenderItem item;
        item.mesh = snap.meshIndex({r->primitive(), r->model});
        Color c = r->color;
        // The lower alpha wins: a part at 0.2 stays at 0.2 under a ghost at 0.35.
        c.a = std::min(c.a, ghost.alpha);
        item.material = snap.materialIndex({c, r->emissive, r->texture});
        item.centre = ghost.position + ghost.rotation.rotate(along);
        item.model = modelFromPose(item.centre, ghost.rotation * turned, o.worldScale());
        const Vec3 s = o.worldScale();
        item.scale = std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        item.offset = r->textureOffset("_MainTex");
        item.castsShadow = false;
        snap.items.push_back(item);
    }
    for (int i = 0; i < o.childCount(); ++i)
        if (const auto* child = static_cast<const engine::SceneObject*>(o.child(i)))
            addSubtree(*child, ghost, busAt, busTurnedBack, snap);
}

}  // namespace

void addGhostItems(const GhostDraw& ghost, RenderSnapshot& snap) {
    if (!ghost.bus) return;
    addSubtree(*ghost.bus, ghost, ghost.bus->position(), ghost.bus->rotation().conjugate(), snap);
}

}  // namespace br::app::render
