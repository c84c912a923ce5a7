/*
 * Drives VerdictPanel on a small hierarchy made for the test: SetUp starts the game scene, builds
 * a root with two animated arrows and two plain objects, and wires them into the panel. The test
 * then calls the panel's methods by name and reads back which objects are shown and which state an
 * arrow's animator is in.
 */
#include <gtest/gtest.h>

#include "progress/game_scene_fixture.h"
#include "screens/verdict_panel.h"

namespace br::test {
namespace {

class Verdict : public GameSceneTest {
protected:
    VerdictPanel* panel = nullptr;
    void SetUp() override {
        GameSceneTest::SetUp();
        start();
        SceneObject& root = world->createObject("Verdict");
        panel = &world->addComponent<VerdictPanel>(root);
        panel->leftArrow =
            Ref<Animator>(&world->addComponent<engine::AnimatorComponent>(world->createObject("Left", &root)));
        panel->rightArrow =
            Ref<Animator>(&world->addComponent<engine::AnimatorComponent>(world->createObject("Right", &root)));
        panel->leftObj = world->createObject("LeftObj", &root).ref();
        panel->rightObj = world->createObject("RightObj", &root).ref();
        // Awakening comes after the four references are set, so the panel has them when it wakes.
        world->awaken({&root});
    }
    const std::string& state(const char* path) { return object(path).GetComponent<Animator>()->currentState(); }
};

TEST_F(Verdict, MoveArrowPlaysTheArrowOfThatSideAndHidesTheRest) {
    call(*panel, "MoveArrow", true);
    EXPECT_FALSE(shown("Verdict/RightObj"));
    EXPECT_FALSE(shown("Verdict/LeftObj"));
    EXPECT_FALSE(shown("Verdict/Left"));
    EXPECT_TRUE(shown("Verdict/Right"));
    EXPECT_EQ(state("Verdict/Right"), "rightArrow2");

    // Brings back what the first MoveArrow hid, so the second call starts with everything shown.
    call(*panel, "EnableAllStuff");
    for (const char* path : {"Verdict/RightObj", "Verdict/LeftObj", "Verdict/Right", "Verdict/Left"})
        EXPECT_TRUE(shown(path)) << path;

    call(*panel, "MoveArrow", false);
    EXPECT_FALSE(shown("Verdict/Right"));
    // Both sides expect the same state name, so the side shows in which object stays visible, not
    // in the state.
    EXPECT_EQ(state("Verdict/Left"), "rightArrow2");
}

}  // namespace
}  // namespace br::test
