#include "render/render_snapshot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/sign_text.h"
#include "engine/spin.h"
#include "render/sign_text_texture.h"

namespace br::app::render {

namespace {

float largestStretch(const Mat4& m) {
    float s2 = 0;
    for (int col = 0; col < 3; ++col) s2 = std::max(s2, glm::dot(glm::vec3(m[col]), glm::vec3(m[col])));
    return std::sqrt(s2);
}

// The rotation a mesh is drawn at: its object's, turned by the Spin on the object when there is one.
Quat drawnRotation(const engine::SceneObject& o, float seconds, const engine::Spin* spin) {
    if (!spin) return o.rotation();
    return o.rotation() * spin->turnAt(seconds, o.position());
}

}  // namespace

int RenderSnapshot::materialIndex(const Material& m) {
    // Scenes hold a handful of materials; the last one asked for is the likeliest (rows of coins).
    if (!materials.empty() && materials.back() == m) return static_cast<int>(materials.size() - 1);
    for (size_t i = 0; i < materials.size(); ++i)
        if (materials[i] == m) return static_cast<int>(i);
    materials.push_back(m);
    return static_cast<int>(materials.size() - 1);
}

int RenderSnapshot::meshIndex(const MeshSource& m) {
    if (m.model.empty()) return meshIndexOf(m.primitive);
    for (size_t i = kPrimitiveMeshCount; i < meshes.size(); ++i)
        if (meshes[i] == m) return static_cast<int>(i);
    meshes.push_back(m);
    return static_cast<int>(meshes.size() - 1);
}

RenderSnapshot snapshotForRender(const engine::World& world) {
    RenderSnapshot snap;
    snapshotForRender(world, snap);
    return snap;
}

void snapshotForRender(const engine::World& world, RenderSnapshot& snap) {
    snap.meshes.clear();
    snap.materials.clear();
    snap.items.clear();
    snap.shadowDistance = RenderSettings::shadowDistance;
    for (int p = 0; p < kPrimitiveMeshCount; ++p) snap.meshes.push_back({static_cast<engine::PrimitiveMesh>(p), {}});

    ComponentsAlongside<engine::Spin> spins(world);
    ComponentsAlongside<engine::SignText> signs(world);
    const float seconds = world.sinceStart();
    for (auto* r : world.activeComponentsOf<engine::MeshRenderer>()) {
        const auto& o = static_cast<const engine::SceneObject&>(r->gameObject());
        RenderItem item;
        item.mesh = snap.meshIndex({r->primitive(), r->model});
        const engine::SignText* sign = signs.on(o);
        item.material =
            snap.materialIndex({r->color, r->emissive, sign ? signTextTextureName(sign->text) : r->texture});
        item.model = modelFromPose(o.position(), drawnRotation(o, seconds, spins.on(o)), o.worldScale());
        item.centre = o.position();
        item.scale = largestStretch(item.model);
        item.offset = r->textureOffset("_MainTex");
        item.castsShadow = r->castShadows;
        snap.items.push_back(item);
    }
    // Only meshes are drawn: colliders, triggers and vehicles are what the game is made of, not
    // what a player sees, and an object without a mesh renderer shows nothing.
    if (std::optional<ViewPose> camera = cameraView(world)) {
        snap.view = *camera;
        return;
    }
    std::vector<Vec3> centres;
    centres.reserve(snap.items.size());
    for (const RenderItem& item : snap.items) centres.push_back(item.centre);
    snap.view = overview(centres);
}

}  // namespace br::app::render
