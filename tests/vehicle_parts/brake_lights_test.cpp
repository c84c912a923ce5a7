// A vehicle's brake lights glow while its driver brakes, by foot or by hand, and not for the
// throttle or the steering, which also switch the vehicle's child 0.
#include "vehicle_parts/brake_lights.h"

#include <gtest/gtest.h>

#include "platform/null/kinematic_vehicle.h"
#include "engine/world_fixture.h"

namespace br::engine::test {
namespace {

class BrakeLightsTest : public WorldTest {
protected:
    BrakeLightsTest() {
        SceneObject& b = object("Bus");
        bus = &world.addComponent<null::KinematicVehicle>(b);
        SceneObject& lights = object("BrakeLights", &object("Lights", &b));
        glow = &object("Glow", &lights);
        lamps = &world.addComponent<vehicle::BrakeLights>(lights);
        lamps->glow = glow->ref();
        world.awaken({&b});
    }
    null::KinematicVehicle* bus = nullptr;
    SceneObject* glow = nullptr;
    vehicle::BrakeLights* lamps = nullptr;
};

TEST_F(BrakeLightsTest, GlowOnlyWhileABrakeIsDown) {
    struct Case {
        const char* what;
        VehicleController::DriverControls controls;
        bool lit;
    };
    const Case cases[] = {
        {"nothing held", {}, false},
        {"brake pedal", {0, 1, 0, 0}, true},
        {"hand brake", {0, 0, 1, 0}, true},
        {"throttle", {1, 0, 0, 0}, false},
        {"reversing on the throttle", {-1, 0, 0, 0}, false},
        {"steering", {0, 0, 0, -1}, false},
        {"a pad's trigger resting just off zero", {0, 0.05f, 0, 0}, false},
        {"throttle and brake together", {1, 0.5f, 0, 0}, true},
    };
    for (const Case& c : cases) {
        bus->setDriverControls(c.controls);
        frames(1);
        EXPECT_EQ(glow->activeSelf(), c.lit) << c.what;
        EXPECT_EQ(lamps->lit(), c.lit) << c.what;
    }
}

// The scene may ship the glow shown; the first frame puts it right for a standing bus.
TEST_F(BrakeLightsTest, AGlowShownByTheSceneGoesOutOnTheFirstFrameWithoutBraking) {
    glow->SetActive(true);
    frames(1);
    EXPECT_FALSE(glow->activeSelf());
}

TEST_F(BrakeLightsTest, WithoutAVehicleAboveNothingIsSwitched) {
    SceneObject& loose = object("Loose");
    SceneObject& looseGlow = object("Glow", &loose);
    auto& l = world.addComponent<vehicle::BrakeLights>(loose);
    l.glow = looseGlow.ref();
    world.awaken({&loose});
    frames(2);
    EXPECT_TRUE(looseGlow.activeSelf());
}

}  // namespace
}  // namespace br::engine::test
