// A wheel drawn on a vehicle rides up and down the vehicle's up axis by its suspension's travel,
// however the parts it sits under are turned or scaled, and stays at rest on a vehicle that
// simulates no wheels.
#include "vehicle_parts/vehicle_wheel.h"

#include <gtest/gtest.h>

#include "platform/null/kinematic_vehicle.h"
#include "engine/world.h"
#include "engine/wheeled_test_vehicle.h"
#include "platform/null/recording_log.h"

namespace br::engine::test {
namespace {

// Places a wheel below a vehicle, writes a suspension travel into that vehicle, steps the world
// and compares the wheel's pose with its rest. Moved poses are compared in world space within this
// tolerance, since turning and scaling round the numbers; a return to rest is compared exactly in
// local space. Further tests change which vehicle is nearest, and use one that has speed but no
// simulated wheels.
constexpr float kNear = 1e-5f;

void expectNear(Vec3 got, Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, kNear) << what;
    EXPECT_NEAR(got.y, want.y, kNear) << what;
    EXPECT_NEAR(got.z, want.z, kNear) << what;
}

TEST(VehicleWheel, RidesAlongTheVehiclesUpAxisByItsTravelUnderTurnedAndScaledParts) {
    struct Case {
        const char* what;
        Vec3 vehicleTurn;  // degrees
        Vec3 partTurn;     // of the part the wheel sits under
        Vec3 partScale;
        float travel;
    };
    // Travel is a world distance, so the parent's scale must be divided out: 0.1 under a part
    // stretched 2.5 times is a local move of 0.04. Under the part turned 90 degrees about Z, its X
    // axis points up and is doubled, so the local move is 0.05 along X. On the vehicle rolled by
    // 12 degrees, a travel of 0.2 raises the wheel by about 0.196 and shifts it sideways by about
    // 0.042.
    for (const Case& c : {
             Case{"pressed in, straight under the vehicle", {}, {}, {1, 1, 1}, 0.12f},
             Case{"hanging below its rest", {}, {}, {1, 1, 1}, -0.05f},
             Case{"on a vehicle rolled on a camber", {0, 30, 12}, {}, {1, 1, 1}, 0.2f},
             Case{"under a part stretched upwards", {}, {}, {1, 2.5f, 1}, 0.1f},
             Case{"under a part turned on its side", {0, 20, 0}, {0, 0, 90}, {2, 1, 1}, 0.1f},
         }) {
        RecordingLog log;
        World world{Services{.log = &log}};
        SceneObject& bus = world.createObject("Bus");
        bus.transform().setPosition({3, 1, -2});
        bus.transform().setRotation(Quat::fromEulerDegrees(c.vehicleTurn));
        auto& vehicle = world.addComponent<WheeledTestVehicle>(bus);
        SceneObject& part = world.createObject("Wheels", &bus);
        part.transform().setLocalPosition({0, 0.1f, 0});
        part.transform().setLocalRotation(Quat::fromEulerDegrees(c.partTurn));
        part.transform().setLocalScale(c.partScale);
        SceneObject& w = world.createObject("WheelFR", &part);
        w.transform().setLocalPosition({1.05f, 0.2f, 3.5f});
        // The index must match the entry of the vehicle's wheels that is written below.
        world.addComponent<vehicle::VehicleWheel>(w).wheel = 1;
        world.awaken({&bus});
        // Stepped once before the rest pose is read, so the component has already run when it is
        // recorded.
        world.step();
        const Vec3 rest = w.transform().position();
        const Vec3 restLocal = w.transform().localPosition();

        vehicle.wheels[1].travel = c.travel;
        world.step();
        expectNear(w.transform().position(), rest + bus.transform().rotation().rotate({0, 1, 0}) * c.travel, c.what);
        EXPECT_FLOAT_EQ(w.GetComponent<vehicle::VehicleWheel>()->travel(), c.travel) << c.what;

        // Compared without tolerance: a wheel moved by adding and subtracting offsets could keep a
        // rounding remainder.
        vehicle.wheels[1].travel = 0;
        world.step();
        EXPECT_EQ(w.transform().localPosition(), restLocal) << c.what << ": back at rest exactly";
    }
}

// The vehicle a wheel follows is the nearest above it, found again as soon as a nearer one joins.
TEST(VehicleWheel, FollowsAVehicleThatJoinsNearerAboveIt) {
    RecordingLog log;
    World world{Services{.log = &log}};
    SceneObject& bus = world.createObject("Bus");
    auto& far = world.addComponent<WheeledTestVehicle>(bus);
    SceneObject& trailer = world.createObject("Trailer", &bus);
    SceneObject& w = world.createObject("Wheel", &trailer);
    auto& wheel = world.addComponent<vehicle::VehicleWheel>(w);
    wheel.wheel = 1;
    world.awaken({&bus});
    far.wheels[1].travel = 0.1f;
    world.step();
    // Shows that the farther vehicle was followed first; without this the later value would not
    // prove a change.
    ASSERT_FLOAT_EQ(wheel.travel(), 0.1f);

    // Joins after the world was awakened, and a single step must be enough for the wheel to find
    // it. The farther vehicle still holds 0.1, so reading 0.05 can't come from there.
    auto& near = world.addComponent<WheeledTestVehicle>(trailer);
    near.wheels[1].travel = 0.05f;
    world.step();
    EXPECT_FLOAT_EQ(wheel.travel(), 0.05f);
}

TEST(VehicleWheel, StaysAtRestOnAVehicleThatSimulatesNoWheels) {
    RecordingLog log;
    World world{Services{.log = &log}};
    SceneObject& bus = world.createObject("Bus");
    auto& vehicle = world.addComponent<null::KinematicVehicle>(bus);
    SceneObject& w = world.createObject("Wheel", &bus);
    w.transform().setLocalPosition({-1.05f, 0.2f, -3});
    auto& wheel = world.addComponent<vehicle::VehicleWheel>(w);
    world.awaken({&bus});
    vehicle.setDriverControls({.throttle = 1});
    world.runFrames(60);
    // Makes sure the vehicle really moved, as the spin check below would mean nothing at a
    // standstill.
    ASSERT_GT(vehicle.speed(), 1);
    EXPECT_NE(wheel.spinRadians(), 0) << "it rolls by the speed";
    EXPECT_EQ(wheel.travel(), 0);
    EXPECT_EQ(w.transform().localPosition(), (Vec3{-1.05f, 0.2f, -3}));
}

}  // namespace
}  // namespace br::engine::test
