// What the 3D view shows of a world, as plain data: a box per active collider and per active
// vehicle, coloured by what it is, and the pose to look from. Built in the draw phase of a frame and
// drawn by SceneRenderer; nothing here touches OpenGL, so it is tested on a world built in code.
#pragma once

#include <string>
#include <vector>

#include "render/view_math.h"
#include "engine/world.h"
#include "game_common/route_layers.h"
#include "platform/physics.h"
#include "platform/vehicle.h"

namespace br::app::render {

// A vehicle is drawn as its box collider, or without one as a bus-sized box standing on its
// object's position.
inline constexpr Vec3 kVehicleBox{2.5f, 3.0f, 11.0f};

struct DrawBox {
    Mat4 model{1.0f};  // maps the unit cube (-0.5..0.5) to the box in the world
    Color color;
    Vec3 centre;  // world centre, to draw translucent boxes back to front
};

struct ViewPose {
    Vec3 position;
    Quat rotation;  // the camera looks along its +Z
    bool fromSceneCamera = false;  // false: a fixed overview of the scene
    float fieldOfView = 60;        // vertical, degrees
};

struct SceneSnapshot {
    std::vector<DrawBox> boxes;
    ViewPose view;
};

// A collider's colour: checkpoints green, the finish gold, coins yellow, pick-ups blue, others
// grey; trigger volumes are translucent.
Color boxColor(const std::string& tag, int layer, bool trigger);
inline constexpr Color kVehicleColor{0.92f, 0.36f, 0.12f, 1};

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
SceneSnapshot snapshotScene(const engine::World& world);

}  // namespace br::app::render
