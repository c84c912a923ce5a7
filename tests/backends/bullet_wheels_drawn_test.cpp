// Wheels drawn on a physics bus follow the wheels the physics simulates: they roll as it drives,
// the front ones steer with the player's steering and the rear ones never do, and a standing bus
// leaves them still.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "backends/bullet_physics/bullet_physics_step.h"
#include "backends/bullet_physics/bullet_vehicle_controller.h"
#include "engine/builtin_components.h"
#include "engine/recording_log.h"
#include "engine/vehicle_wheel.h"
#include "engine/world.h"

namespace br::test {
namespace {

using engine::SceneObject;
using engine::VehicleWheel;

class BulletWheelsDrawnTest : public ::testing::Test {
protected:
    BulletWheelsDrawnTest() {
        world.setPhysics(&physics);
        SceneObject& ground = world.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        world.addComponent<engine::BoxColliderComponent>(ground).setSize({400, 1, 400});
        bus = &world.createObject("Bus");
        bus->transform().setPosition({0, 0.3f, 0});
        auto& chassis = world.addComponent<engine::BoxColliderComponent>(*bus);
        chassis.setSize({2.5f, 3.0f, 11});
        chassis.setCenter({0, 1.6f, 0});
        world.addComponent<engine::RigidbodyComponent>(*bus).setMass(8000);
        vehicle = &world.addComponent<BulletVehicleController>(*bus);
        // Laid on its side, as a cylinder standing along Y is made a wheel.
        const Quat onItsSide = Quat::fromEulerDegrees({0, 0, 90});
        for (int i = 0; i < 4; ++i) {
            SceneObject& w = world.createObject("Wheel" + std::to_string(i), bus);
            w.transform().setLocalRotation(onItsSide);
            wheels[i] = &world.addComponent<VehicleWheel>(w);
            wheels[i]->wheel = i;
        }
        world.awaken({&ground, bus});
    }
    void seconds(float s) { world.runFrames(static_cast<long long>(s * 60 + 0.5f)); }
    // Where a wheel's rolling face points, in the bus's frame: +Z when it runs straight ahead.
    Vec3 heading(int i) const {
        const Quat local = bus->transform().rotation().conjugate() * wheels[i]->transform().rotation();
        const Vec3 axle = local.rotate({0, 1, 0});  // the cylinder's axis, laid along the axle
        return cross(axle, Vec3{0, 1, 0}) * -1.0f;
    }

    engine::RecordingLog log;
    BulletPhysicsStep physics;  // outlives the world, whose teardown still runs steps
    engine::World world{Services{.log = &log}};
    SceneObject* bus = nullptr;
    BulletVehicleController* vehicle = nullptr;
    VehicleWheel* wheels[4] = {};
};

TEST_F(BulletWheelsDrawnTest, WheelsRollForwardAsTheBusDrivesAndStandStillWhenItStands) {
    seconds(1);
    const float settled = wheels[0]->spinRadians();
    const Quat settledPose = wheels[0]->transform().localRotation();
    seconds(0.5f);
    EXPECT_NEAR(wheels[0]->spinRadians(), settled, 0.01f) << "a standing bus leaves its wheels (all but) still";

    vehicle->setDriverControls({.throttle = 1});
    seconds(2);
    ASSERT_GT(vehicle->speed(), 5);
    const float spin = wheels[0]->spinRadians();
    seconds(0.1f);
    // At speed v a free-rolling wheel of radius r turns v / r radians a second, growing forward.
    const float expected = vehicle->speed() / 3.6f * 0.1f / vehicle->wheelRadius;
    EXPECT_NEAR(std::remainder(wheels[0]->spinRadians() - spin, 6.2831853f), expected, expected * 0.25f);
    EXPECT_NE(wheels[0]->transform().localRotation(), settledPose);
}

TEST_F(BulletWheelsDrawnTest, FrontWheelsSteerWithThePlayerAndRearWheelsStayStraight) {
    seconds(1);
    struct Case {
        float steer;
        float sideOfFront;  // the sign of the front wheels' heading across the bus
    };
    for (const Case c : {Case{1, 1}, Case{-1, -1}, Case{0, 0}}) {
        vehicle->setDriverControls({.throttle = 0.2f, .steer = c.steer});
        seconds(0.3f);
        for (int front : {0, 1}) {
            const Vec3 h = heading(front);
            if (c.sideOfFront == 0)
                EXPECT_NEAR(h.x, 0, 1e-3f) << "steer " << c.steer << ", wheel " << front;
            else
                EXPECT_GT(h.x * c.sideOfFront, 0.3f) << "steer " << c.steer << ", wheel " << front << " (+X is right)";
            EXPECT_GT(h.z, 0.5f) << "still rolling ahead, not sideways";
        }
        for (int rear : {2, 3}) EXPECT_NEAR(heading(rear).x, 0, 1e-3f) << "steer " << c.steer << ", wheel " << rear;
    }
}

TEST_F(BulletWheelsDrawnTest, TheWheelsReportFullGripRollingAndLoseItThrownIntoATurnOnTheHandBrake) {
    seconds(1);
    vehicle->setDriverControls({.throttle = 1});
    seconds(3);
    for (const WheelPose& w : vehicle->wheelPoses()) EXPECT_FLOAT_EQ(w.grip, 1) << "rolling on the road";
    vehicle->setDriverControls({.throttle = 1, .handbrake = 1, .steer = 1});
    float least = 1;
    for (int f = 0; f < 30; ++f) {
        world.step();
        for (const WheelPose& w : vehicle->wheelPoses()) least = std::min(least, w.grip);
    }
    EXPECT_LT(least, 0.9f) << "the tyres slide";
}

}  // namespace
}  // namespace br::test
