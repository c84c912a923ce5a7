// The reverse gear, as the controller judges it each fixed step from the driver's pedals: the
// brake held at a standstill for long enough engages it, the brake then drives backwards up to its
// own top speed, and the throttle takes the bus forward again at once.
#include <gtest/gtest.h>

#include "backends/bullet_physics/bullet_vehicle_controller.h"

namespace br::test {
namespace {

constexpr float kStep = 0.02f;

struct Pedals {
    float throttle = 0, brake = 0, handbrake = 0;
};

// Steps of `seconds` at `kmh` with the pedals held; the last step's controls.
VehicleControls hold(BulletVehicleController& v, Pedals p, float kmh, float seconds) {
    v.setDriverControls({.throttle = p.throttle, .brake = p.brake, .handbrake = p.handbrake});
    VehicleControls c;
    for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) c = v.stepControls(kmh, kStep);
    return c;
}

struct EngageCase {
    const char* name;
    Pedals pedals;
    float kmh;
    float seconds;
    bool engaged;
};

class ReverseEngaging : public ::testing::TestWithParam<EngageCase> {};

TEST_P(ReverseEngaging, OnlyTheBrakeHeldAtAStandstillLongEnoughEngagesReverse) {
    const EngageCase& c = GetParam();
    BulletVehicleController v;
    const VehicleControls out = hold(v, c.pedals, c.kmh, c.seconds);
    EXPECT_EQ(v.inReverse(), c.engaged);
    if (c.engaged) {
        EXPECT_LT(out.throttle, 0) << "the brake pedal drives backwards";
        EXPECT_EQ(out.brake, 0);
    } else {
        EXPECT_EQ(out.brake, c.pedals.brake);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReverseEngaging,
                         ::testing::Values(EngageCase{"HeldLongEnough", {.brake = 1}, 0, 0.3f, true},
                                           EngageCase{"CreepingUnderOneKmh", {.brake = 1}, 0.8f, 0.4f, true},
                                           EngageCase{"NotYetLongEnough", {.brake = 1}, 0, 0.26f, false},
                                           EngageCase{"StillRolling", {.brake = 1}, 3, 2, false},
                                           EngageCase{"HandBrakeHeldToo", {.brake = 1, .handbrake = 1}, 0, 2, false},
                                           EngageCase{"ThrottleHeldToo", {.throttle = 1, .brake = 1}, 0, 2, false},
                                           EngageCase{"PedalBarelyTouched", {.brake = 0.05f}, 0, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReverseGear, BackwardsNoFasterThanItsTopSpeedAndTheThrottleGoesForwardAtOnce) {
    BulletVehicleController v;
    hold(v, {.brake = 1}, 0, 0.4f);
    ASSERT_TRUE(v.inReverse());
    EXPECT_LT(hold(v, {.brake = 1}, -10, kStep).throttle, 0);
    EXPECT_EQ(hold(v, {.brake = 1}, -v.reverseMaxSpeed, kStep).throttle, 0) << "no faster than its top speed";
    // Letting the pedal go keeps the gear: the next press drives backwards again at once.
    hold(v, {}, -5, 1);
    EXPECT_TRUE(v.inReverse());
    EXPECT_LT(hold(v, {.brake = 1}, -5, kStep).throttle, 0);
    const VehicleControls forward = hold(v, {.throttle = 1}, -5, kStep);
    EXPECT_FALSE(v.inReverse());
    EXPECT_GT(forward.throttle, 0);
    // Out of reverse, the brake brakes until it is held at a standstill again.
    EXPECT_EQ(hold(v, {.brake = 1}, 4, kStep).brake, 1);
}

TEST(ReverseGear, TheGameTakingTheBusOutOfTheDriversHandsLeavesReverse) {
    BulletVehicleController v;
    hold(v, {.brake = 1}, 0, 0.4f);
    ASSERT_TRUE(v.inReverse());
    v.setCanControl(false);
    v.stepControls(0, kStep);
    v.setCanControl(true);
    EXPECT_FALSE(v.inReverse());
}

// Keys are all or nothing; the wheels are not: a tap turns them part way, and they straighten
// faster than they turned.
TEST(SteeringEase, TheWheelsTurnTowardAKeysLockAtTheirRateAndComeBackFaster) {
    BulletVehicleController v;
    v.setDriverControls({.steer = 1});
    v.stepControls(0, 0.1f);
    EXPECT_NEAR(v.steerNow(), v.steerRate * 0.1f, 1e-5f);
    v.stepControls(0, 1);
    EXPECT_FLOAT_EQ(v.steerNow(), 1);
    v.setDriverControls({});
    v.stepControls(0, 0.05f);
    EXPECT_NEAR(v.steerNow(), 1 - v.steerReturnRate * 0.05f, 1e-5f);
    // The other way: back through the centre at the return's rate first.
    v.setDriverControls({.steer = -1});
    v.stepControls(0, 0.05f);
    EXPECT_NEAR(v.steerNow(), 1 - 2 * v.steerReturnRate * 0.05f, 1e-5f);
    v.stepControls(0, 2);
    EXPECT_FLOAT_EQ(v.steerNow(), -1);
}

}  // namespace
}  // namespace br::test
