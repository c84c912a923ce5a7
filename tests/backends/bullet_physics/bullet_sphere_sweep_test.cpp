// The sphere sweep the follow camera asks for its wall, answered by the Bullet world, and by the
// scene's own boxes when no physics engine is plugged in: both take the same boxes, pass the same
// ones through and stop the sphere at the same place.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "backends/bullet_physics/bullet_physics_step.h"
#include "engine/builtin_components.h"
#include "engine/world.h"
#include "platform/null/kinematic_vehicle.h"
#include "platform/null/recording_log.h"

namespace br::test {
namespace {

using engine::BoxColliderComponent;
using engine::RigidbodyComponent;
using engine::SceneObject;
using engine::World;

// From 2 m up at the origin, 10 m toward -Z, a sphere of 0.5 m: a wall 1 m thick across the way at
// z = -6 stops it after 5 m, half the way.
constexpr Vec3 kFrom{0, 2, 0}, kTo{0, 2, -10};
constexpr float kRadius = 0.5f, kThin = 1.2f;

SceneObject& box(World& world, Vec3 at, Vec3 size, SceneObject* parent = nullptr) {
    SceneObject& o = world.createObject("Box", parent);
    o.transform().setPosition(at);
    world.addComponent<BoxColliderComponent>(o).setSize(size);
    return o;
}
SceneObject& wall(World& world, float z) { return box(world, {0, 0, z}, {30, 20, 1}); }

constexpr const GameObject* kNone = nullptr;

struct SweepCase {
    const char* what;
    // Builds the scene; returns the object whose boxes the sweep passes through, if any.
    std::function<const GameObject*(World&)> build;
    std::optional<float> hit;  // the fraction of the way, or nothing
};

const SweepCase kCases[] = {
    {"a wall across the way",
     [](World& w) {
         wall(w, -6);
         return kNone;
     },
     0.5f},
    {"the nearer of two walls",
     [](World& w) {
         wall(w, -8);
         wall(w, -4);
         return kNone;
     },
     0.3f},
    {"a trigger volume",
     [](World& w) {
         wall(w, -6).GetComponent<BoxColliderComponent>()->setTrigger(true);
         return kNone;
     },
     std::nullopt},
    {"a switched-off collider",
     [](World& w) {
         wall(w, -6).GetComponent<BoxColliderComponent>()->setEnabled(false);
         return kNone;
     },
     std::nullopt},
    {"a post thinner than the thin limit both ways",
     [](World& w) {
         box(w, {0, 0, -6}, {0.3f, 5, 0.3f});
         return kNone;
     },
     std::nullopt},
    {"a sign thin one way only",
     [](World& w) {
         box(w, {0, 2, -6}, {3, 2, 0.2f});
         return kNone;
     },
     0.54f},
    {"a box that moves with a body",
     [](World& w) {
         w.addComponent<RigidbodyComponent>(wall(w, -6)).setMass(0);
         return kNone;
     },
     std::nullopt},
    {"a box below a body's object",
     [](World& w) {
         SceneObject& crate = box(w, {0, 30, 0}, {1, 1, 1});
         w.addComponent<RigidbodyComponent>(crate).setMass(1);
         box(w, {0, 0, -6}, {30, 20, 1}, &crate);
         return kNone;
     },
     std::nullopt},
    {"a box of a vehicle that moves itself",
     [](World& w) {
         w.addComponent<null::KinematicVehicle>(wall(w, -6));
         return kNone;
     },
     std::nullopt},
    {"a box below the object passed through",
     [](World& w) {
         SceneObject& bus = w.createObject("Bus");
         box(w, {0, 0, -6}, {30, 20, 1}, &bus);
         return static_cast<const GameObject*>(&bus);
     },
     std::nullopt},
    {"the road the start is inside, and a wall beyond",
     [](World& w) {
         box(w, {0, 0, 0}, {100, 4.2f, 100});
         wall(w, -6);
         return kNone;
     },
     0.5f},
    {"a wall turned 45 degrees",
     [](World& w) {
         wall(w, -6).transform().setRotation(Quat::fromEulerDegrees({0, 45, 0}));
         return kNone;
     },
     // 6 m along the line is 6 cos 45 from its face's plane; the sphere stops 1 m from that plane.
     (6 * 0.70710678f - 1) / 0.70710678f / 10},
    {"a wall scaled to twice its thickness",
     [](World& w) {
         wall(w, -6).transform().setLocalScale({1, 1, 2});
         return kNone;
     },
     0.45f},
    {"a wall whose box sits off its object's origin",
     [](World& w) {
         wall(w, -8).GetComponent<BoxColliderComponent>()->setCenter({0, 0, 2});
         return kNone;
     },
     0.5f},
};

std::optional<float> sweep(World& world, const SweepCase& c) {
    const GameObject* ignore = c.build(world);
    std::vector<SceneObject*> roots;
    for (const auto& root : world.roots()) roots.push_back(root.get());
    world.awaken(roots);
    world.runFrames(2);  // a fixed step or more: the physics world holds the boxes
    return world.sweepSphere({kFrom, kTo, kRadius, kThin, ignore});
}

TEST(SphereSweep, TheBulletWorldAndTheSceneBoxesTakeAndStopAlike) {
    for (const SweepCase& c : kCases) {
        SCOPED_TRACE(c.what);
        RecordingLog log;
        BulletPhysicsStep physics;  // outlives the world, whose teardown still runs steps
        World withPhysics{Services{.log = &log}};
        withPhysics.setPhysics(&physics);
        World withoutPhysics{Services{.log = &log}};
        const std::optional<float> bullet = sweep(withPhysics, c), boxes = sweep(withoutPhysics, c);
        EXPECT_EQ(bullet.has_value(), c.hit.has_value()) << "Bullet: " << bullet.value_or(-1);
        EXPECT_EQ(boxes.has_value(), c.hit.has_value()) << "scene boxes: " << boxes.value_or(-1);
        if (!c.hit) continue;
        EXPECT_NEAR(bullet.value_or(-1), *c.hit, 0.002f) << "Bullet";
        EXPECT_NEAR(boxes.value_or(-1), *c.hit, 0.002f) << "scene boxes";
    }
}

// The world holds its boxes as of the last step, but a collider switched off or made a trigger
// since then no longer holds the sweep back.
TEST(SphereSweep, AColliderSwitchedOffSinceTheLastStepHoldsNothing) {
    const std::function<void(SceneObject&)> changes[] = {
        [](SceneObject& o) { o.SetActive(false); },
        [](SceneObject& o) { o.GetComponent<BoxColliderComponent>()->setEnabled(false); },
        [](SceneObject& o) { o.GetComponent<BoxColliderComponent>()->setTrigger(true); },
    };
    for (const auto& change : changes) {
        RecordingLog log;
        BulletPhysicsStep physics;
        World world{Services{.log = &log}};
        world.setPhysics(&physics);
        SceneObject& w = wall(world, -6);
        world.awaken({&w});
        world.runFrames(2);
        const SphereSweep s{kFrom, kTo, kRadius, kThin, nullptr};
        ASSERT_TRUE(world.sweepSphere(s).has_value());
        change(w);
        EXPECT_FALSE(world.sweepSphere(s).has_value());
    }
}

// The camera of a bus backed against a wall stands in front of it with Bullet answering, as it
// does over the scene's boxes (tests/engine/camera_test.cpp).
TEST(SphereSweep, TheChaseCameraIsHeldInFrontOfAWallTheBulletWorldHolds) {
    RecordingLog log;
    BulletPhysicsStep physics;
    World world{Services{.log = &log}};
    world.setPhysics(&physics);
    SceneObject& bus = world.createObject("Bus");
    auto& vehicle = world.addComponent<null::KinematicVehicle>(bus);
    SceneObject& camera = world.createObject("Camera");
    auto& chase = world.addComponent<engine::ChaseCamera>(camera);
    chase.distance = 10;
    chase.height = 4;
    chase.setTarget(&vehicle);
    SceneObject& w = wall(world, -6);
    world.awaken({&bus, &camera, &w});
    world.runFrames(3);
    EXPECT_GT(camera.transform().position().z, -6 + 0.5f + chase.collisionRadius - 0.01f);
    EXPECT_LT(camera.transform().position().z, -4);
}

}  // namespace
}  // namespace br::test
