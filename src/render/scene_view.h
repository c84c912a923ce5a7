// Where the 3D view looks from, as plain data: the active camera of the world, or an overview of
// what is drawn when the world has none. Built in the draw phase of a frame; nothing here touches
// OpenGL, so it is tested on a world built in code.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "render/view_math.h"
#include "engine/world.h"
#include "game_common/route_layers.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace br::app::render {

struct ViewPose {
    Vec3 position;
    Quat rotation;                 // the camera looks along its +Z
    bool fromSceneCamera = false;  // false: a fixed overview of the scene
    float fieldOfView = 60;        // vertical, degrees
};

// For objects taken in scene order, the first active, enabled T on each, found by walking T's list
// beside them: a search of each object's components costs a dynamic_cast per component, which for
// ten thousand coins was most of the time spent taking a snapshot. Objects must come in scene
// order (one may come again); the walker lives as long as the walk, on the stack.
template <class T>
class ComponentsAlongside {
public:
    explicit ComponentsAlongside(const engine::World& world)
        : world_(world), range_(world.activeComponentsOf<T>()), at_(range_.begin()) {}
    ComponentsAlongside(const ComponentsAlongside&) = delete;
    ComponentsAlongside& operator=(const ComponentsAlongside&) = delete;

    T* on(const engine::SceneObject& o) {
        while (*at_ && objectOf(**at_) != &o && world_.precedesInScene(*objectOf(**at_), o)) ++at_;
        return *at_ && objectOf(**at_) == &o ? *at_ : nullptr;
    }

private:
    static const engine::SceneObject* objectOf(const T& c) {
        return static_cast<const engine::SceneObject*>(&c.gameObject());
    }
    const engine::World& world_;
    engine::ComponentRange<T> range_;
    typename engine::ComponentRange<T>::Iterator at_;
};

// The first active, enabled vehicle controller in hierarchy order, or null.
VehicleController* activeVehicle(const engine::World& world);
// The active camera of highest depth (the boarding camera over the follow camera); a world without
// cameras is seen from its follow camera; nullopt without either.
std::optional<ViewPose> cameraView(const engine::World& world);
// From behind and above the points given (the centres of what is drawn), so all of them are in view.
ViewPose overview(const std::vector<Vec3>& drawn);

}  // namespace br::app::render
