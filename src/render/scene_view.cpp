/*
 * Works out the pose a view is drawn from: cameraView takes it from a camera in the world, and
 * overview makes one from the bounds of the drawn points.
 */
#include "render/scene_view.h"

#include <algorithm>

#include "engine/camera_choice.h"

namespace br::app::render {

ViewPose overview(const std::vector<Vec3>& drawn) {
    // Starting from 40 by 40 units keeps `reach` at 40 or more: with no points the eye stands at
    // (0, 24, -32), never on the centre it looks at.
    Vec3 lo{-20, 0, -20}, hi{20, 0, 20};
    for (const Vec3& c : drawn) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
    }
    const Vec3 centre = (lo + hi) * 0.5f;
    const float reach = std::max(hi.x - lo.x, hi.z - lo.z);
    // From behind (-Z) and above, looking down at about 37 degrees.
    const Vec3 eye = centre + Vec3{0, reach * 0.6f, -reach * 0.8f};
    return {eye, lookRotation(centre - eye), false};
}

VehicleController* activeVehicle(const engine::World& world) {
    return world.activeComponentsOf<VehicleController>().front();
}

namespace {

const engine::SceneObject& objectOf(const Component& c) {
    // Unchecked cast: the component's object must really be a SceneObject.
    return static_cast<const engine::SceneObject&>(c.gameObject());
}

}  // namespace

std::optional<ViewPose> cameraView(const engine::World& world) {
    if (const Camera* view = engine::viewingCamera(world))
        return ViewPose{objectOf(*view).position(), objectOf(*view).rotation(), true, view->fieldOfView()};
    // The field of view stays at ViewPose's default here.
    if (const FollowCamera* camera = world.activeComponentsOf<FollowCamera>().front())
        return ViewPose{objectOf(*camera).position(), objectOf(*camera).rotation(), true};
    return std::nullopt;
}

}  // namespace br::app::render
