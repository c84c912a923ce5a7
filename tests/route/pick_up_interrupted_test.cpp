// A pick-up cut short: the scene reloaded while the screen darkens or the passengers walk leaves
// nothing running on the destroyed vehicle (run under AddressSanitizer), and the new scene plays;
// a vehicle switched off before it stopped for boarding can pick up again.
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "progress/game_scene_fixture.h"
#include "route/look_at.h"
#include "route/pickup_properties.h"

namespace br::test {
namespace {

class PickUpInterrupted : public GameSceneTest {
protected:
    // A pick-up point with two passengers, built beside the running level.
    engine::SceneObject& pickUpPoint() {
        engine::SceneObject& stop = world->createObject("Stop");
        stop.setLayer(11);
        auto& pickup = world->addComponent<PickupProperties>(stop);
        pickup.newPos = world->createObject("Pose", &stop).ref();
        pickup.pickupPoint = world->createObject("Marker", &stop).ref();
        for (const char* name : {"P1", "P2"}) {
            engine::SceneObject& p = world->createObject(name, &stop);
            p.setLocalPosition({3, 0, 0});
            pickup.busPassangers.push_back(Ref<Animator>(&world->addComponent<engine::AnimatorComponent>(p)));
            world->addComponent<lookAt>(p).setEnabled(false);
        }
        world->awaken({&stop});
        return stop;
    }
    engine::SceneObject& bus() { return object("Vehicles/Bus0"); }
};

TEST_F(PickUpInterrupted, AReloadWhileTheScreenDarkensOrPassengersWalkDropsTheRest) {
    for (const int framesBeforeReload : {5, 20, 100}) {
        SCOPED_TRACE(framesBeforeReload);
        relaunch();
        playFromShowroom();
        frames(1);
        world->beginOverlap(bus(), pickUpPoint());
        EXPECT_TRUE(bus().GetComponent<pBusProperties>()->isCheck);
        frames(framesBeforeReload);
        hud().Restart();
        frames(400);
        // The new scene's own vehicle is untouched by the old boarding.
        EXPECT_EQ(world->findObject("Stop"), nullptr);
        EXPECT_FALSE(bus().GetComponent<pBusProperties>()->isCheck);
        EXPECT_EQ(world->runningTweens(), 0u);
        EXPECT_TRUE(diagnosticsWith("pick-up").empty());
    }
}

TEST_F(PickUpInterrupted, ThePickUpPointRemovedDuringTheFadeReturnsControlWithOneLine) {
    start();
    playFromShowroom();
    frames(1);
    engine::SceneObject& stop = pickUpPoint();
    world->beginOverlap(bus(), stop);
    frames(13);  // the vehicle is stopped and the fade has begun
    auto* controller = bus().GetComponent<VehicleController>();
    EXPECT_FALSE(controller->canControl());
    world->destroy(stop);
    frames(40);
    EXPECT_TRUE(controller->canControl());
    EXPECT_FALSE(bus().GetComponent<pBusProperties>()->isCheck);
    EXPECT_EQ(diagnosticsWith("the pick-up point went before boarding; control returns at once").size(), 1u);
}

TEST_F(PickUpInterrupted, AVehicleSwitchedOffDuringTheBrakingWaitPicksUpWhenBackOverTheStop) {
    start();
    playFromShowroom();
    frames(1);
    engine::SceneObject& stop = pickUpPoint();
    world->beginOverlap(bus(), stop);
    frames(5);  // braking, not yet stopped for boarding
    bus().SetActive(false);
    frames(2);
    // Back on while still over the stop: the volume is entered afresh and boarding runs in full.
    bus().SetActive(true);
    frames(20);
    auto* controller = bus().GetComponent<VehicleController>();
    EXPECT_FALSE(controller->canControl()) << "the vehicle did not stop for the second pick-up";
    frames(400);
    EXPECT_FALSE(shown("Stop/Marker")) << "the passengers never boarded";
    EXPECT_TRUE(controller->canControl());
    EXPECT_FALSE(bus().GetComponent<pBusProperties>()->isCheck);
}

}  // namespace
}  // namespace br::test
