// A sound source of the world is heard from where it is made: fainter the further it is from where
// the picture is taken, on the side it is on; a pick-up's source is heard at the vehicle being
// driven. A source that is not of the world (a click, a sting) plays as it always did, and audio
// that places no sounds records a placed one as a plain play at its source volume.
#include "engine/audio_source.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/builtin_components.h"
#include "platform/null/kinematic_vehicle.h"
#include "platform/null/recording_audio.h"
#include "engine/world.h"
#include "platform/null/recording_log.h"

namespace br::engine::test {
namespace {

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        // Looking down +Z, so +X is to the right.
        SceneObject& camera = world.createObject("Camera");
        world.addComponent<CameraComponent>(camera);
        bus = &world.createObject("Bus");
        world.addComponent<null::KinematicVehicle>(*bus);
        sounds = &world.createObject("Sounds");
        source = &world.addComponent<AudioSourceComponent>(*sounds);
        source->clip = "coin";
        source->volume = 0.8f;
        world.awaken({&camera, bus, sounds});
    }
    RecordingAudio::Played play() {
        audio.clear();
        source->Play();
        EXPECT_EQ(audio.played().size(), 1u);
        return audio.played().at(0);
    }

    RecordingAudio audio;
    RecordingLog log;
    World world{Services{.log = &log, .audio = &audio}};
    SceneObject* bus = nullptr;
    SceneObject* sounds = nullptr;
    AudioSourceComponent* source = nullptr;
};

TEST_F(AudioSourceTest, ASourceOfTheWorldFadesWithDistanceAndPansToItsSide) {
    source->spatial = true;
    struct Case {
        Vec3 at;
        float leastGain, mostGain;
        int side;  // -1 left, 0 middle, 1 right
    };
    for (const Case& c :
         {Case{{0, 0, 0.2f}, 0.99f, 1, 0}, Case{{20, 0, 5}, 0.4f, 0.8f, 1}, Case{{-20, 0, 5}, 0.4f, 0.8f, -1},
          Case{{0, 0, 60}, 0.01f, 0.1f, 0}, Case{{0, 0, 200}, 0, 0, 0}}) {
        sounds->transform().setPosition(c.at);
        const auto p = play();
        ASSERT_TRUE(p.heard) << c.at.x << "," << c.at.z << ": played as a sound of the world";
        EXPECT_EQ(p.clip, "coin");
        EXPECT_EQ(p.volume, 0.8f) << "the source's own volume, the fading beside it";
        EXPECT_GE(p.heard->gain, c.leastGain) << c.at.x << "," << c.at.z;
        EXPECT_LE(p.heard->gain, c.mostGain) << c.at.x << "," << c.at.z;
        if (c.side == 0)
            EXPECT_NEAR(p.heard->pan, 0, 1e-4f) << c.at.x << "," << c.at.z;
        else
            EXPECT_GT(p.heard->pan * static_cast<float>(c.side), 0.5f) << c.at.x << "," << c.at.z;
    }
}

TEST_F(AudioSourceTest, APickUpIsHeardAtTheVehicleBeingDrivenAndAtItsOwnPlaceWithoutOne) {
    source->spatial = true;
    source->heardAtVehicle = true;
    sounds->transform().setPosition({30, 0, 5});  // with the game manager, off to the right
    bus->transform().setPosition({-20, 0, 5});
    EXPECT_LT(play().heard->pan, -0.5f) << "heard where the bus is, to the left";

    bus->SetActive(false);
    EXPECT_GT(play().heard->pan, 0.5f) << "no vehicle: heard where the source is";
}

TEST_F(AudioSourceTest, ASourceNotOfTheWorldPlaysInTheMiddleAtItsVolume) {
    sounds->transform().setPosition({30, 0, 5});
    const auto p = play();
    EXPECT_FALSE(p.heard) << "a plain play, as clicks and stings always were";
    EXPECT_EQ(p.volume, 0.8f);
    EXPECT_EQ(source->playCount, 1);
}

// Recording audio that places no sounds: a placed play takes the interface's own playHeard.
class UnplacedAudio final : public RecordingAudio {
public:
    void playHeard(std::string_view clip, float volume, Heard heard) override {
        IAudio::playHeard(clip, volume, heard);
    }
};

TEST(AudioSourceRecorded, AudioThatPlacesNoSoundsRecordsAPlacedPlayAtItsSourceVolume) {
    UnplacedAudio audio;
    RecordingLog log;
    World world{Services{.log = &log, .audio = &audio}};
    SceneObject& camera = world.createObject("Camera");
    world.addComponent<CameraComponent>(camera);
    SceneObject& coin = world.createObject("Coin");
    coin.transform().setPosition({20, 0, 40});
    auto& source = world.addComponent<AudioSourceComponent>(coin);
    source.clip = "coin";
    source.spatial = true;
    world.awaken({&camera, &coin});
    source.Play();
    EXPECT_EQ(audio.played(), (std::vector<RecordingAudio::Played>{{"coin", 1.0f}}));
}

}  // namespace
}  // namespace br::engine::test
