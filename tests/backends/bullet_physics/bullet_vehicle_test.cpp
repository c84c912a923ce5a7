/*
 * Drives a bus through BulletWorld and checks its springs, steering, brakes, reported wheel
 * states, and how its wheels treat triggers and layers. Tests add a ground and a bus, let it
 * settle on its springs, set controls and step the world, then compare poses and speeds with
 * limits. Controls stay in force over later steps until they are set again. The bus faces +Z at
 * zero yaw, +X is its right, and speeds are in km/h, negative when rolling backwards.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "backends/bullet_physics/bullet_world.h"
#include "backends/bullet_physics/bullet_scenes.h"

namespace br {
namespace {

using namespace bullet_scenes;

// Members are initialised in the order they are declared, and each uses the ones above it: the
// world, then the ground, the bus, and the bus's body. Keep that order. Every test gets a new
// fixture, so nothing carries over.
struct BusOnGround : ::testing::Test {
    BulletWorld world;
    BodyId ground = addGround(world);
    VehicleId bus = world.addVehicle(busDesc());
    BodyId body = world.vehicleBody(bus);

    // Lets the bus drop onto its springs and come to rest, so that later measurements don't
    // include the landing.
    void settle() { run(world, 100); }
    bool allWheelsDown() const {
        const auto wheels = world.wheels(bus);
        return std::all_of(wheels.begin(), wheels.end(), [](const WheelState& w) { return w.inContact; });
    }
};

TEST_F(BusOnGround, AHeavyBusRestsOnItsSpringsNotOnItsChassis) {
    settle();
    EXPECT_TRUE(allWheelsDown());
    const Pose pose = world.pose(body);
    // Chassis floor at y + 0.2; on its springs it stays well clear of the ground.
    EXPECT_GT(pose.position.y + 0.2f, 0.25f);
    // The upper limit catches a bus that hovers or is thrown up, which the check on its floor
    // would let through.
    EXPECT_LT(pose.position.y, 0.5f);
    EXPECT_NEAR(world.speedKmh(bus), 0, 0.1);
    // On a 400 m slab every wheel sits exactly on the ground, step after step: no chatter.
    for (int i = 0; i < 20; ++i) {
        world.step(kStep);
        for (const WheelState& w : world.wheels(bus)) {
            // A wheel's centre lies one radius, 0.5 m, above the road. Comparing each spring with
            // wheel 0 shows that the four are pressed in equally.
            EXPECT_NEAR(w.position.y, 0.5f, 0.002) << "step " << i;
            EXPECT_NEAR(w.suspensionLength, world.wheels(bus)[0].suspensionLength, 0.002) << "step " << i;
        }
    }
}

TEST_F(BusOnGround, ThrottleDrivesForwardAndTheSpeedIsInKilometresPerHour) {
    settle();
    world.setControls(bus, {.throttle = 1});
    run(world, 250);
    const Pose pose = world.pose(body);
    EXPECT_GT(pose.position.z, 10);
    EXPECT_NEAR(pose.position.x, 0, 0.2);
    const Vec3 v = world.linearVelocity(body);
    EXPECT_GT(world.speedKmh(bus), 20);
    // 3.6 turns metres per second into km/h: 10 m/s is 36 km/h. The length of the velocity has no
    // sign, so this comparison holds only while the bus rolls forward.
    EXPECT_NEAR(world.speedKmh(bus), v.length() * 3.6f, 0.05f * world.speedKmh(bus));

    // The bus is still rolling forward here, so reverse throttle has to stop it first; that is why
    // this run is longer than the one before.
    world.setControls(bus, {.throttle = -1});
    run(world, 400);
    EXPECT_LT(world.speedKmh(bus), 0) << "full reverse long enough rolls backwards";
}

TEST_F(BusOnGround, SteeringRightTurnsTowardsPlusX) {
    settle();
    world.setControls(bus, {.throttle = 0.6f, .steer = 1});
    run(world, 200);
    const Pose pose = world.pose(body);
    EXPECT_GT(pose.position.x, 2);
    // Turning from +Z towards +X counts as positive yaw.
    EXPECT_GT(yawDegrees(pose.rotation), 10);
    const auto wheels = world.wheels(bus);
    // Wheel states come in the order of the description's wheels, so the index pairs them. At full
    // steer the steered wheels report 30 degrees and the others 0.
    for (std::size_t i = 0; i < wheels.size(); ++i)
        EXPECT_FLOAT_EQ(wheels[i].steerDegrees, busDesc().wheels[i].steered ? 30.0f : 0.0f) << "wheel " << i;
}

TEST_F(BusOnGround, BrakesAndTheHandBrakeStopARollingBus) {
    settle();
    world.setControls(bus, {.throttle = 1});
    run(world, 200);
    const float rolling = world.speedKmh(bus);
    // Without real speed here, the stopping checks below would prove nothing.
    ASSERT_GT(rolling, 20);

    // Each pass speeds the bus up again first, since the pass before left it standing. `stop`
    // names one brake and leaves the other controls at their defaults, so each brake is tried by
    // itself.
    for (VehicleControls stop : {VehicleControls{.brake = 1}, VehicleControls{.handbrake = 1}}) {
        world.setControls(bus, {.throttle = 1});
        run(world, 100);
        world.setControls(bus, stop);
        run(world, 400);
        EXPECT_NEAR(world.speedKmh(bus), 0, 1) << "brake " << stop.brake << ", hand brake " << stop.handbrake;
    }
}

TEST_F(BusOnGround, WheelStatesFollowTheBody) {
    settle();
    world.setControls(bus, {.throttle = 1});
    run(world, 100);
    const Pose pose = world.pose(body);
    const auto wheels = world.wheels(bus);
    // Stops the test here if the count is wrong, as the loop below indexes the description by
    // wheel.
    ASSERT_EQ(wheels.size(), 4u);
    // From here on `bus` means the description and hides the fixture's vehicle id, so the wheels
    // have to be fetched before this line.
    const VehicleDesc bus = busDesc();
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const WheelDesc& desc = bus.wheels[i];
        // The conjugate of a unit rotation undoes it, so this is the wheel's offset from the
        // body's origin in the body's own frame. There it hangs straight below its connection
        // point by the current spring length.
        const Vec3 local = pose.rotation.conjugate().rotate(wheels[i].position - pose.position);
        EXPECT_NEAR(local.x, desc.connection.x, 0.01) << "wheel " << i;
        EXPECT_NEAR(local.z, desc.connection.z, 0.01) << "wheel " << i;
        EXPECT_NEAR(local.y, desc.connection.y - wheels[i].suspensionLength, 0.01) << "wheel " << i;
        // Rolling forward on a 0.5 m wheel: the spin angle grows with the distance covered.
        EXPECT_GT(std::abs(wheels[i].spinRadians), 2) << "wheel " << i;
        // Touching ground means the wheel's lowest point is at y = 0.
        EXPECT_NEAR(wheels[i].position.y, desc.radius, 0.05) << "wheel " << i;
    }
}

TEST(BusSuspension, TheDerivedMaximumForceCarriesTheBusWhereBulletsDefaultDoesNot) {
    // Zero asks for the maximum force to be derived. With 6000 N, four wheels carry at most 24,000
    // N, while 9 t weighs about 88,000 N.
    for (float maxForce : {0.0f, 6000.0f}) {
        BulletWorld world;
        addGround(world);
        VehicleDesc desc = busDesc();
        desc.maxSuspensionForce = maxForce;
        const VehicleId bus = world.addVehicle(desc);
        run(world, 100);
        const float floor = world.pose(world.vehicleBody(bus)).position.y + 0.2f;
        if (maxForce == 0)
            EXPECT_GT(floor, 0.25f);
        else
            EXPECT_LT(floor, 0.05f) << "6000 N per wheel cannot hold up 9 t: the chassis sits on the ground";
    }
}

// Wheels find the top face exactly whatever the road is made of: one slab, a slab turned about the
// vertical or laid on its side, two slabs meeting under the bus, or a compound body's box off its origin.
TEST(BusSuspension, WheelsRestExactlyOnEveryKindOfRoad) {
    struct Road {
        const char* name;
        Quat rotation;
        std::vector<Box> boxes;
        Vec3 position{0, -1, 0};
    };
    // Every row puts the road's top face at y = 0. Where no position is given, the origin at -1
    // plus half of a 2 m thickness does so; the box on its side has its 2 m edge upright; the
    // compound gives 2 - 3 + 1 = 0.
    const Road roads[] = {
        {"one slab", {}, {Box{{}, {400, 2, 400}}}},
        {"slab turned 30 degrees", Quat::fromEulerDegrees({0, 30, 0}), {Box{{}, {60, 2, 60}}}},
        {"tall box laid on its side", Quat::fromEulerDegrees({0, 0, 90}), {Box{{}, {2, 60, 60}}}},
        {"two slabs meeting at z = 0", {}, {Box{{0, 0, -50}, {60, 2, 100}}, Box{{0, 0, 50}, {60, 2, 100}}}},
        {"compound off its origin", {}, {Box{{5, -3, 0}, {60, 2, 60}}}, {0, 2, 0}},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        BulletWorld world;
        BodyDesc desc;
        desc.owner = kGround;
        desc.pose = {road.position, road.rotation};
        desc.boxes = road.boxes;
        world.addBody(desc);
        const VehicleId bus = world.addVehicle(busDesc());
        run(world, 150);
        for (const WheelState& w : world.wheels(bus)) {
            EXPECT_TRUE(w.inContact);
            EXPECT_NEAR(w.position.y, 0.5f, 0.002);
        }
        // The body must ride at the same height on all the roads, as the kind of road should make
        // no difference to the springs.
        EXPECT_NEAR(world.pose(world.vehicleBody(bus)).position.y, 0.177f, 0.005);
    }
}

TEST(BusOverTriggers, AWheelOverATriggerPadStillFindsTheRoad) {
    BulletWorld world;
    addGround(world);
    // A flat checkpoint pad on the road, thick enough that every wheel ray crosses it, and a gate.
    world.addTrigger({.owner = 10, .pose = {{0, 0, 20}, {}}, .box = {{0, 0.25f, 0}, {8, 0.5f, 6}}});
    // The pad covers z from 17 to 23 and the gate from 34.5 to 35.5. Driving on to z = 55 leaves
    // nearly 20 m for the tail to clear the gate, so both exits can be seen.
    world.addTrigger({.owner = 11, .pose = {{0, 0, 35}, {}}, .box = {{0, 2, 0}, {6, 4, 1}}});
    const VehicleId bus = world.addVehicle(busDesc());
    const BodyId body = world.vehicleBody(bus);
    run(world, 100);
    world.setControls(bus, {.throttle = 0.5f});

    int padEntries = 0, padExits = 0, gateEntries = 0, gateExits = 0;
    float lowestFloor = 10;
    for (int i = 0; i < 600 && world.pose(body).position.z < 55; ++i) {
        world.step(kStep);
        for (const WheelState& w : world.wheels(bus)) ASSERT_TRUE(w.inContact) << "step " << i;
        // Keeps the lowest point of the whole drive, since a brief dip over the pad would be gone
        // by the end.
        lowestFloor = std::min(lowestFloor, world.pose(body).position.y + 0.2f);
        for (const OverlapEvent& e : world.overlapEvents()) {
            EXPECT_EQ(e.pair.body, kBus);
            // Both branches are int variables, so the conditional yields the variable itself and
            // ++ raises the chosen counter.
            if (e.pair.trigger == 10) (e.began ? padEntries : padExits)++;
            if (e.pair.trigger == 11) (e.began ? gateEntries : gateExits)++;
        }
    }
    EXPECT_GT(world.pose(body).position.z, 55) << "the bus drove over the pad and through the gate";
    EXPECT_GT(lowestFloor, 0.25f);
    // Exactly one entry and one exit for each trigger: the bus must not flicker in and out while
    // it crosses.
    EXPECT_EQ(padEntries, 1);
    EXPECT_EQ(padExits, 1);
    EXPECT_EQ(gateEntries, 1);
    EXPECT_EQ(gateExits, 1);
}

TEST(BusOverTriggers, WheelsIgnoreLayersTheBusDoesNotMeet) {
    BulletWorld world;
    addGround(world);
    // A slab on layer 3 above the road: the bus (layer 8) does not meet layer 3, so it rests on the road.
    BodyDesc slab;
    slab.owner = 20;
    slab.layer = 3;
    slab.pose.position = {0, 0.3f, 0};
    // The slab's top is at 0.3 + 0.1 = 0.4 m. Wheels that found it would have their centres near
    // 0.9 instead of 0.5.
    slab.boxes = {Box{{}, {20, 0.2f, 20}}};
    world.addBody(slab);
    world.setLayersCollide(3, 8, false);
    const VehicleId bus = world.addVehicle(busDesc());
    run(world, 150);
    for (const WheelState& w : world.wheels(bus)) EXPECT_NEAR(w.position.y, 0.5f, 0.05);
}

TEST(BusFreezes, AFrozenBusStaysPutUnderFullThrottle) {
    BulletWorld world;
    addGround(world);
    const VehicleId bus = world.addVehicle(busDesc());
    const BodyId body = world.vehicleBody(bus);
    world.setControls(bus, {.throttle = 1});
    run(world, 150);
    // The bus must be moving when it is frozen, or holding still would be no test.
    ASSERT_GT(world.speedKmh(bus), 10);

    // As the boarding does: place the bus at its pose, then freeze it.
    world.setPose(body, {{5, 0.2f, 5}, Quat::fromEulerDegrees({0, 90, 0})});
    // The pose is read back after the freeze and later compared exactly, so even a slight drift
    // under full throttle fails.
    world.setFreeze(body, AxisLock::all());
    const Pose placed = world.pose(body);
    run(world, 100);
    const Pose held = world.pose(body);
    EXPECT_EQ(held.position, placed.position);
    EXPECT_NEAR(yawDegrees(held.rotation), 90, 1e-3);
    EXPECT_NEAR(held.rotation.x, placed.rotation.x, 1e-6);
    EXPECT_NEAR(held.rotation.z, placed.rotation.z, 1e-6);

    // The throttle was never released, so the bus sets off without new controls. At 90 degrees of
    // yaw it faces +X and leaves x = 5.
    world.setFreeze(body, AxisLock::none());
    run(world, 100);
    EXPECT_GT(world.pose(body).position.x, 8) << "cleared, the bus drives off along its new heading";
}

}  // namespace
}  // namespace br
