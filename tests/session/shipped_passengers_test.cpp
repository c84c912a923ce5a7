// The shipped passengers are people on two legs: standing, every foot is on the pavement they wait
// on; told to walk, as the pick-up tells them, each swings its legs opposite ways and each arm
// opposite the leg on its side, and standing again they are as the scene put them.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "session/game_classes.h"
#include "session/game_session.h"
#include "platform/animation.h"
#include "progress/game_manager.h"
#include "support/temp_dir.h"

namespace br::app {
namespace {

// A joint's turn about its own X axis, in degrees, from the pose the scene gives it (none).
float swingOf(engine::SceneObject& passenger, const char* joint) {
    auto* j = static_cast<engine::SceneObject*>(passenger.find(joint));
    if (!j) return NAN;
    return 2 * std::asin(j->transform().localRotation().x) * 180 / 3.14159265f;
}

TEST(ShippedPassengers, StandOnTheirFeetAndSwingLegsAndArmsOppositeWaysWhileTheyWalk) {
    test::TempDir data;
    registerGameClasses();
    SessionConfig config;
    config.contentDir = std::filesystem::path(BR_SOURCE_DIR) / "content";
    config.dataDir = data.path();
    {
        GameSession session(config);
        engine::World& world = session.world();
        ASSERT_TRUE(world.loadSceneNow(1));
        GameManager* gm = GameManager::instance.get();
        ASSERT_NE(gm, nullptr);
        gm->StartLevelLoads();
        world.runFrames(2);

        std::vector<engine::SceneObject*> passengers;
        engine::SceneObject* stops = world.findObject("Levels/Level1/Pickups");
        ASSERT_NE(stops, nullptr);
        for (int s = 0; s < stops->childCount(); ++s)
            if (GameObject* people = stops->child(s)->find("Passengers"))
                for (int i = 0; i < people->childCount(); ++i)
                    passengers.push_back(static_cast<engine::SceneObject*>(people->child(i)));
        ASSERT_FALSE(passengers.empty()) << "Level1 has no waiting passengers";

        for (engine::SceneObject* p : passengers) {
            for (const char* leg : {"LegLeft/Leg", "LegRight/Leg"}) {
                auto* part = static_cast<engine::SceneObject*>(p->find(leg));
                ASSERT_NE(part, nullptr) << p->path() << " has no " << leg;
                // A capsule one unit tall before its scale: its foot is half its height below it.
                const float foot = part->position().y - part->worldScale().y / 2;
                EXPECT_NEAR(foot, p->position().y, 0.02f) << p->path() << "/" << leg << " does not reach the pavement";
            }
            ASSERT_NE(p->find("Body"), nullptr) << p->path() << " has no Body, which coats it";
            p->GetComponent<Animator>()->SetTrigger("walk");
        }
        world.runFrames(15);  // about a quarter of a swing in
        for (engine::SceneObject* p : passengers) {
            const float left = swingOf(*p, "LegLeft"), right = swingOf(*p, "LegRight");
            EXPECT_GT(std::abs(left), 10) << p->path() << ": its legs do not swing as it walks";
            EXPECT_NEAR(right, -left, 0.5f) << p->path() << ": its legs swing together";
            EXPECT_LT(swingOf(*p, "ArmLeft") * left, 0) << p->path() << ": its left arm swings with its left leg";
            EXPECT_LT(swingOf(*p, "ArmRight") * right, 0) << p->path() << ": its right arm swings with its right leg";
        }

        for (engine::SceneObject* p : passengers) p->GetComponent<Animator>()->Play("Idle");
        world.runFrames(1);
        for (engine::SceneObject* p : passengers)
            for (const char* joint : {"LegLeft", "LegRight", "ArmLeft", "ArmRight"})
                EXPECT_EQ(swingOf(*p, joint), 0) << p->path() << "/" << joint << " stands as the scene put it";
    }
    resetProcessState();
}

}  // namespace
}  // namespace br::app
