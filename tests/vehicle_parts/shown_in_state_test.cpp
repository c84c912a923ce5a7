// An object shown only while its animator is in one state: a kite's canopy goes up with "Rise"
// and folds away again, and a scene's own setting is put right on the first frame.
#include "vehicle_parts/shown_in_state.h"

#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/world_fixture.h"

namespace br::engine::test {
namespace {

class ShownInStateTest : public WorldTest {
protected:
    ShownInStateTest() {
        SceneObject& kite = object("Kite");
        canopy = &object("Canopy", &kite);
        animator = &world.addComponent<AnimatorComponent>(kite);
        animator->Play("Folded");
        animator->transitions = {"Folded -> Rise if Rise", "Rise -> Folded if !Rise"};
        shown = &world.addComponent<vehicle::ShownInState>(kite);
        shown->state = "Rise";
        shown->target = canopy->ref();
        world.awaken({&kite});
    }
    SceneObject* canopy = nullptr;
    AnimatorComponent* animator = nullptr;
    vehicle::ShownInState* shown = nullptr;
};

TEST_F(ShownInStateTest, TheTargetIsShownExactlyWhileTheStateRuns) {
    frames(1);
    EXPECT_FALSE(canopy->activeSelf()) << "shown by the scene, hidden while folded";
    animator->SetBool("Rise", true);
    frames(1);
    EXPECT_TRUE(canopy->activeSelf());
    animator->SetBool("Rise", false);
    frames(1);
    EXPECT_FALSE(canopy->activeSelf());
}

TEST_F(ShownInStateTest, WithoutAnAnimatorNothingIsSwitched) {
    SceneObject& bare = object("Bare");
    SceneObject& part = object("Part", &bare);
    auto& s = world.addComponent<vehicle::ShownInState>(bare);
    s.state = "Rise";
    s.target = part.ref();
    world.awaken({&bare});
    frames(2);
    EXPECT_TRUE(part.activeSelf());
}

}  // namespace
}  // namespace br::engine::test
