// A vehicle's tyres and brakes as heard: the screech follows the sliding of the wheels on the road
// at speed, and the brakes hiss once each time they are put on while moving.
#include "vehicle_parts/tyre_sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/builtin_components.h"
#include "engine/world.h"
#include "engine/wheeled_test_vehicle.h"
#include "platform/null/recording_audio.h"
#include "platform/null/recording_log.h"

namespace br::engine::test {
namespace {

// Drives the tyre and brake sounds from a test vehicle whose wheels, speed and controls are
// written by hand, then reads what the recording audio received. The screech is a loop whose
// volume is sampled after a step, while the brake hiss is a one-shot clip counted in the list of
// played sounds. That list grows through a test, so later counts include earlier hisses.
class TyreSoundTest : public ::testing::Test {
protected:
    TyreSoundTest() {
        bus = &world.createObject("Bus");
        vehicle = &world.addComponent<WheeledTestVehicle>(*bus);
        sound = &world.addComponent<vehicle::TyreSound>(*bus);
        world.awaken({bus});
    }
    float screech() {
        world.step();
        return audio.loops().begin()->second.volume;
    }
    // Resets every wheel first so nothing is left from the preceding case, then lets wheel 2 alone
    // slide.
    void slide(float grip, bool onTheRoad = true) {
        for (auto& w : vehicle->wheels) w = {0, 0, onTheRoad, 1};
        vehicle->wheels[2].grip = grip;
    }

    RecordingAudio audio;
    RecordingLog log;
    World world{Services{.log = &log, .audio = &audio}};
    SceneObject* bus = nullptr;
    WheeledTestVehicle* vehicle = nullptr;
    vehicle::TyreSound* sound = nullptr;
};

TEST_F(TyreSoundTest, TheScreechFollowsTheSlideOfTheWheelsOnTheRoadAtSpeed) {
    ASSERT_EQ(audio.loops().size(), 1u);
    EXPECT_EQ(audio.loops().begin()->second.clip, "skid");
    struct Case {
        float kmh, grip;
        bool onTheRoad;
        float least, most;  // of the component's volume
    };
    // One sliding wheel sets the level, without averaging: grip 0.2 gives 1 - 0.2 = 0.8 at 50
    // km/h. At 5 km/h the expected 0.16 is a fifth of that.
    for (const Case& c :
         {Case{50, 1, true, 0, 0}, Case{50, 0.2f, true, 0.79f, 0.81f}, Case{50, 0.6f, true, 0.39f, 0.41f},
          Case{5, 0.2f, true, 0.15f, 0.17f}, Case{50, 0.2f, false, 0, 0}}) {
        vehicle->kmh = c.kmh;
        slide(c.grip, c.onTheRoad);
        const float v = screech() / sound->volume;
        EXPECT_GE(v, c.least) << c.kmh << " km/h, grip " << c.grip << (c.onTheRoad ? "" : " off the road");
        EXPECT_LE(v, c.most) << c.kmh << " km/h, grip " << c.grip << (c.onTheRoad ? "" : " off the road");
    }
}

TEST_F(TyreSoundTest, TheBrakesHissOnceEachTimeTheyArePutOnWhileMoving) {
    vehicle->kmh = 30;
    vehicle->controls.brake = 1;
    world.runFrames(10);
    EXPECT_EQ(audio.clipsPlayed(), std::vector<std::string>{"brake"}) << "once, not every frame it is held";
    EXPECT_TRUE(audio.played()[0].heard) << "heard from the bus, as the screech is";
    // Two frames with the brake off make the next press a new one.
    vehicle->controls.brake = 0;
    world.runFrames(2);
    vehicle->controls.handbrake = 1;
    world.runFrames(2);
    EXPECT_EQ(audio.played().size(), 2u) << "the hand brake hisses too";
    vehicle->controls.handbrake = 0;
    // Released and stopped before the brake goes on again, so standing still is the one reason
    // left for silence.
    vehicle->kmh = 0;
    world.runFrames(2);
    vehicle->controls.brake = 1;
    world.runFrames(2);
    EXPECT_EQ(audio.played().size(), 2u) << "no hiss standing still";
}

}  // namespace
}  // namespace br::engine::test
