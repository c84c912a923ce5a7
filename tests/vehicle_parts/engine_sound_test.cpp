// A vehicle's engine hum: its pitch follows the speed, its volume the throttle and the distance to
// where the picture is taken, its pan the side it is heard on; it stops with its component and is
// silent while the engine is off.
#include "vehicle_parts/engine_sound.h"

#include <gtest/gtest.h>

#include "engine/builtin_components.h"
#include "platform/null/kinematic_vehicle.h"
#include "platform/null/recording_audio.h"
#include "engine/world.h"
#include "platform/null/recording_log.h"

namespace br::engine::test {
namespace {

// Checks the engine hum through the loop kept by a recording audio backend: each test changes the
// vehicle, the camera or the component, lets the world step, and reads the result. The camera
// stays where it is created and the bus starts 10 units along +Z. Awakening the world is enough to
// start the loop, so a test may look at it before the first step.
class EngineSoundTest : public ::testing::Test {
protected:
    EngineSoundTest() {
        SceneObject& camera = world.createObject("Camera");
        world.addComponent<CameraComponent>(camera);
        ear = &camera.transform();
        bus = &world.createObject("Bus");
        bus->transform().setPosition({0, 0, 10});
        vehicle = &world.addComponent<null::KinematicVehicle>(*bus);
        sound = &world.addComponent<vehicle::EngineSound>(*bus);
        world.awaken({&camera, bus});
    }
    // Reads the first loop, so one must exist when this is called; the copy it returns keeps its
    // values through later steps.
    RecordingAudio::Loop heard() {
        world.step();
        return audio.loops().begin()->second;
    }

    RecordingAudio audio;
    RecordingLog log;
    // Declared after the audio and the log because it takes their addresses: they are built before
    // it and destroyed after it.
    World world{Services{.log = &log, .audio = &audio}};
    Transform* ear = nullptr;
    SceneObject* bus = nullptr;
    null::KinematicVehicle* vehicle = nullptr;
    vehicle::EngineSound* sound = nullptr;
};

TEST_F(EngineSoundTest, PitchRisesWithSpeedAndVolumeWithThrottleAndFallsAwayWithDistance) {
    ASSERT_EQ(audio.loops().size(), 1u);
    EXPECT_EQ(audio.loops().begin()->second.clip, "engine");
    const auto idle = heard();
    EXPECT_NEAR(idle.pitch, sound->idlePitch, 1e-4f);
    EXPECT_GT(idle.volume, 0) << "an idling engine is heard";

    vehicle->setSpeed(45);
    vehicle->setDriverControls({.throttle = 1});
    const auto driving = heard();
    EXPECT_GT(driving.pitch, idle.pitch + 0.4f);
    EXPECT_GT(driving.volume, idle.volume * 1.5f);

    // Speed and throttle stay as they were, so distance alone must bring the volume to zero.
    bus->transform().setPosition({0, 0, 200});
    vehicle->setSpeed(45);
    EXPECT_EQ(heard().volume, 0) << "beyond the hearing distance";
}

TEST_F(EngineSoundTest, PansToTheSideOfTheListenerItIsOn) {
    struct Case {
        Vec3 at;
        float listenerYaw;
        int side;  // -1 left, 0 middle, 1 right
    };
    // Turning the listener moves the side too: at yaw 90 it faces +X, which puts a bus at +Z on
    // its left.
    for (const Case& c : {Case{{20, 0, 0}, 0, 1}, Case{{-20, 0, 0}, 0, -1}, Case{{0, 0, 20}, 0, 0},
                          Case{{20, 0, 0}, 180, -1}, Case{{0, 0, 20}, 90, -1}}) {
        bus->transform().setPosition(c.at);
        ear->setRotation(Quat::fromEulerDegrees({0, c.listenerYaw, 0}));
        const float pan = heard().pan;
        // Multiplying by the side lets one check serve both: a pan of -0.8 with side -1 gives 0.8.
        if (c.side == 0)
            EXPECT_NEAR(pan, 0, 1e-4f) << c.at.x << "," << c.at.z << " yaw " << c.listenerYaw;
        else
            EXPECT_GT(pan * static_cast<float>(c.side), 0.5f) << c.at.x << "," << c.at.z << " yaw " << c.listenerYaw;
    }
}

TEST_F(EngineSoundTest, SilentWithTheEngineOffAndGoneWithItsComponent) {
    vehicle->setEngineRunning(false);
    EXPECT_EQ(heard().volume, 0);
    vehicle->setEngineRunning(true);
    EXPECT_GT(heard().volume, 0);
    sound->setEnabled(false);
    EXPECT_TRUE(audio.loops().empty()) << "disabling stops the loop";
    sound->setEnabled(true);
    // Stepped directly, since heard() would read from an empty container if the loop had not come
    // back.
    world.step();
    EXPECT_EQ(audio.loops().size(), 1u) << "and enabling starts it again";
}

}  // namespace
}  // namespace br::engine::test
