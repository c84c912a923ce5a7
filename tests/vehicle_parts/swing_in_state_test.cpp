// A limb swings about its own X axis while the animator above it is in one state: legs step
// opposite ways while a passenger walks, from the pose the scene gave them, and stand back in it
// exactly once the walk is over.
#include "vehicle_parts/swing_in_state.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/animator.h"
#include "engine/world_fixture.h"

namespace br::engine::test {
namespace {

constexpr float kPeak = 30;

class SwingInStateTest : public WorldTest {
protected:
    SwingInStateTest() {
        SceneObject& passenger = object("Passenger");
        animator = &world.addComponent<AnimatorComponent>(passenger);
        animator->Play("Idle");
        animator->transitions = {"Idle -> Walk on walk", "Walk -> Idle on stop"};
        // The left hip stands turned a little, as a scene may place it; the swing is about its own axis.
        left = &limb("LegLeft", passenger, kPeak);
        left->transform().setLocalRotation(kLeftRest);
        right = &limb("LegRight", passenger, -kPeak);
        world.awaken({&passenger});
    }
    SceneObject& limb(const char* name, SceneObject& passenger, float degrees) {
        // A hip between the body and the leg: the animator is found above the object, not beside it.
        SceneObject& hip = object(name, &object("Hips", &passenger));
        auto& s = world.addComponent<vehicle::SwingInState>(hip);
        s.state = "Walk";
        s.degrees = degrees;
        s.swingsPerSecond = 1;
        return hip;
    }
    // Where the limb's foot points, in the hip's own frame before its rest turn: 0 down, + forward.
    float footAngle(SceneObject& hip, Quat rest) {
        const Vec3 foot = (rest.conjugate() * hip.transform().localRotation()).rotate({0, -1, 0});
        return std::atan2(foot.z, -foot.y) * 180.0f / 3.14159265f;
    }

    const Quat kLeftRest = Quat::fromEulerDegrees({0, 0, 10});
    AnimatorComponent* animator = nullptr;
    SceneObject* left = nullptr;
    SceneObject* right = nullptr;
};

TEST_F(SwingInStateTest, LimbsSwingOppositeWaysWhileTheStateRunsAndStandBackInTheirRestPose) {
    frames(5);
    EXPECT_EQ(left->transform().localRotation(), kLeftRest) << "still while idle";
    EXPECT_EQ(right->transform().localRotation(), Quat{});

    animator->SetTrigger("walk");
    frames(1);
    EXPECT_LT(std::abs(footAngle(*left, kLeftRest)), 0.2f * kPeak)
        << "one frame in, a few degrees from rest: the swing starts from the rest pose";

    frames(14);  // a quarter of a one-second swing: at its peak
    const float leftPeak = footAngle(*left, kLeftRest);
    EXPECT_NEAR(std::abs(leftPeak), kPeak, 1.0f);
    EXPECT_NEAR(footAngle(*right, {}), -leftPeak, 1e-3f) << "the other leg the other way";
    const Vec3 side = (kLeftRest.conjugate() * left->transform().localRotation()).rotate({1, 0, 0});
    EXPECT_NEAR(side.x, 1, 1e-5f) << "turned about its own X axis only";

    frames(30);  // half a swing on: the peak the other way
    EXPECT_NEAR(footAngle(*left, kLeftRest), -leftPeak, 1.0f);

    animator->SetTrigger("stop");
    frames(1);
    EXPECT_EQ(left->transform().localRotation(), kLeftRest);
    EXPECT_EQ(right->transform().localRotation(), Quat{});

    animator->SetTrigger("walk");
    frames(1);
    EXPECT_LT(std::abs(footAngle(*left, kLeftRest)), 0.2f * kPeak) << "a new walk starts from rest again";
}

TEST_F(SwingInStateTest, ALimbWithNoAnimatorAboveItStaysPut) {
    SceneObject& loose = object("Loose");
    auto& s = world.addComponent<vehicle::SwingInState>(loose);
    s.state = "Idle";
    world.awaken({&loose});
    frames(20);
    EXPECT_EQ(loose.transform().localRotation(), Quat{});
}

}  // namespace
}  // namespace br::engine::test
