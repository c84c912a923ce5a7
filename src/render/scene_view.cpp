#include "render/scene_view.h"

#include <algorithm>

#include "engine/camera_choice.h"
#include "engine/mesh_renderer.h"

namespace br::app::render {

namespace {

Vec3 times(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

DrawBox boxAt(const engine::SceneObject& o, Vec3 localCentre, Vec3 localSize, Color color) {
    const Vec3 scale = o.worldScale();
    const Quat rotation = o.rotation();
    const Vec3 centre = o.position() + rotation.rotate(times(localCentre, scale));
    return {modelFromPose(centre, rotation, times(localSize, scale)), color, centre};
}

ViewPose overview(const std::vector<DrawBox>& boxes) {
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
    return world.activeComponentsOf<VehicleController>().front();
}

namespace {

const engine::SceneObject& objectOf(const Component& c) { return static_cast<const engine::SceneObject&>(c.gameObject()); }

// An object with an enabled mesh renderer is drawn as its mesh, not as a box.
bool drawnAsMesh(const engine::SceneObject& o) {
    for (const auto& c : o.components())
        if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(c.get()); mesh && mesh->enabled()) return true;
    return false;
}

// A vehicle is drawn as its first enabled collider, or without one as a bus-sized box.
DrawBox vehicleBox(const engine::SceneObject& o) {
    for (const auto& c : o.components())
        if (auto* box = dynamic_cast<BoxCollider*>(c.get()); box && box->enabled())
            return boxAt(o, box->center(), box->size(), kVehicleColor);
    return boxAt(o, {0, kVehicleBox.y / 2, 0}, kVehicleBox, kVehicleColor);
}

}  // namespace

SceneSnapshot snapshotScene(const engine::World& world) {
    SceneSnapshot snap;
    // Objects with an enabled vehicle, once each, in scene order.
    std::vector<const engine::SceneObject*> vehicles;
    for (auto* v : world.activeComponentsOf<VehicleController>())
        if (vehicles.empty() || vehicles.back() != &objectOf(*v)) vehicles.push_back(&objectOf(*v));
    // Boxes in scene order: the vehicles merged into the enabled colliders of the other objects.
    size_t nextVehicle = 0;
    const engine::SceneObject* lastVehicle = nullptr;
    ComponentsAlongside<engine::MeshRenderer> meshes(world);
    for (auto* box : world.activeComponentsOf<BoxCollider>()) {
        const engine::SceneObject& o = objectOf(*box);
        while (nextVehicle < vehicles.size() &&
               (vehicles[nextVehicle] == &o || world.precedesInScene(*vehicles[nextVehicle], o))) {
            lastVehicle = vehicles[nextVehicle++];
            if (!drawnAsMesh(*lastVehicle)) snap.boxes.push_back(vehicleBox(*lastVehicle));
        }
        if (&o == lastVehicle || meshes.on(o)) continue;  // the vehicle's body, drawn as the vehicle
        snap.boxes.push_back(boxAt(o, box->center(), box->size(), boxColor(o.tag(), o.layer(), box->isTrigger())));
    }
    for (; nextVehicle < vehicles.size(); ++nextVehicle)
        if (!drawnAsMesh(*vehicles[nextVehicle])) snap.boxes.push_back(vehicleBox(*vehicles[nextVehicle]));

    // The active camera of highest depth (the boarding camera over the follow camera); a scene
    // without cameras is seen from its follow camera, else from an overview.
    if (const Camera* view = engine::viewingCamera(world))
        snap.view = ViewPose{objectOf(*view).position(), objectOf(*view).rotation(), true, view->fieldOfView()};
    else if (const FollowCamera* camera = world.activeComponentsOf<FollowCamera>().front())
        snap.view = ViewPose{objectOf(*camera).position(), objectOf(*camera).rotation(), true};
    else
        snap.view = overview(snap.boxes);
    return snap;
}

}  // namespace br::app::render
