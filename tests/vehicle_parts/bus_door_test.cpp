// A vehicle's door opens while the object it watches is shown (the boarding camera) and closes
// again to exactly the pose the scene gave it; its sound is heard from the door.
#include "vehicle_parts/bus_door.h"

#include <gtest/gtest.h>

#include "engine/builtin_components.h"
#include "engine/world_fixture.h"
#include "platform/null/recording_audio.h"

namespace br::engine::test {
namespace {

class BusDoorTest : public WorldTest {
protected:
    BusDoorTest() {
        SceneObject& bus = object("Bus");
        camera = &object("BoardingCamera", &bus);
        door = &object("Door", &bus);
        door->transform().setLocalPosition({1.2f, 0.5f, 3});
        auto& d = world.addComponent<vehicle::BusDoor>(*door);
        d.openWhile = camera->ref();
        d.openDegrees = 90;
        d.openSlide = {0.1f, 0, 0.6f};
        d.seconds = 0.5f;
        this->d = &d;
        camera->SetActive(false);
        world.awaken({&bus});
    }
    SceneObject* camera = nullptr;
    SceneObject* door = nullptr;
    vehicle::BusDoor* d = nullptr;
};

TEST_F(BusDoorTest, OpensWhileTheWatchedObjectIsShownAndClosesBackToItsRestPose) {
    frames(10);
    EXPECT_EQ(d->openness(), 0);
    EXPECT_EQ(door->transform().localPosition(), (Vec3{1.2f, 0.5f, 3}));

    camera->SetActive(true);
    frames(15);  // a quarter of a second of the half-second swing
    EXPECT_GT(d->openness(), 0.3f);
    EXPECT_LT(d->openness(), 0.7f);
    frames(20);
    EXPECT_EQ(d->openness(), 1);
    const Vec3 open = door->transform().localPosition();
    EXPECT_NEAR(open.x, 1.3f, 1e-5f);
    EXPECT_NEAR(open.z, 3.6f, 1e-5f);
    const Vec3 face = door->transform().localRotation().rotate({0, 0, 1});
    EXPECT_NEAR(face.x, 1, 1e-5f) << "swung a quarter turn about its up axis";

    camera->SetActive(false);
    frames(40);
    EXPECT_EQ(d->openness(), 0);
    EXPECT_EQ(door->transform().localPosition(), (Vec3{1.2f, 0.5f, 3}));
    EXPECT_EQ(door->transform().localRotation(), Quat{});
}

TEST_F(BusDoorTest, ADoorWatchingNothingStaysShut) {
    d->openWhile.reset();
    frames(40);
    EXPECT_EQ(d->openness(), 0);
    EXPECT_EQ(door->transform().localRotation(), Quat{});
}

TEST(BusDoorSound, PlaysAsTheDoorStartsToMoveHeardFromTheDoor) {
    RecordingAudio audio;
    RecordingLog log;
    World world{Services{.log = &log, .audio = &audio}};
    // The picture is taken from the pavement left of the bus, looking along it (+Z): the door,
    // on the bus's right, is heard to the right.
    SceneObject& ear = world.createObject("Camera");
    ear.transform().setPosition({-12, 2, 3});
    world.addComponent<CameraComponent>(ear);
    SceneObject& bus = world.createObject("Bus");
    SceneObject& shown = world.createObject("Boarding", &bus);
    SceneObject& door = world.createObject("Door", &bus);
    door.transform().setLocalPosition({1.2f, 0.5f, 3});
    auto& d = world.addComponent<vehicle::BusDoor>(door);
    d.openWhile = shown.ref();
    d.sound = "door";
    shown.SetActive(false);
    world.awaken({&ear, &bus});
    world.runFrames(5);
    EXPECT_TRUE(audio.played().empty()) << "a shut door makes no sound";

    shown.SetActive(true);
    world.runFrames(5);
    ASSERT_EQ(audio.clipsPlayed(), std::vector<std::string>{"door"});
    ASSERT_TRUE(audio.played()[0].heard);
    EXPECT_GT(audio.played()[0].heard->pan, 0.5f);
    EXPECT_LT(audio.played()[0].heard->gain, 1) << "13 m away";
    EXPECT_GT(audio.played()[0].heard->gain, 0.5f);
}

}  // namespace
}  // namespace br::engine::test
