// The small prop behaviours: the texture scroller, the self-hiding message, the global shadow
// distance, root motion switched off for a state, and the paraglider's rise above 5 mph with the
// motor that measures it.
#include "camera_input/animated_uvs.h"
#include "camera_input/car_motor.h"
#include "camera_input/off_me.h"
#include "camera_input/paraglider.h"
#include "camera_input/root_motion_off.h"
#include "camera_input/shadow_distance.h"
#include "camera_input_fixture.h"
#include "engine/animator.h"
#include "engine/mesh_renderer.h"

namespace br::test {
namespace {

using AnimatedUVsTest = CameraInputTest;

TEST_F(AnimatedUVsTest, ScrollsItsOwnMaterialByGameTimeWithoutWrapping) {
    auto& sign = object("Sign");
    auto& rend = add<engine::MeshRenderer>(sign);
    add<AnimatedUVs>(sign);
    auto& other = object("OtherSign");
    auto& otherRend = add<engine::MeshRenderer>(other);
    awaken({&sign, &other});
    frames(120);
    EXPECT_FLOAT_EQ(rend.textureOffset("_MainTex").u, 1.0f);
    EXPECT_EQ(rend.textureOffset("_MainTex").v, 0);
    frames(60);
    EXPECT_FLOAT_EQ(rend.textureOffset("_MainTex").u, 1.5f);
    EXPECT_EQ(otherRend.textureOffset("_MainTex"), (TextureOffset{}));
}

// Ten frames without a renderer must log one line in total.
TEST_F(AnimatedUVsTest, WithoutARendererSaysSoOnce) {
    auto& sign = object("Sign");
    add<AnimatedUVs>(sign);
    awaken({&sign});
    frames(10);
    EXPECT_EQ(diagnostics().size(), 1u);
}

// Tests call awaken() themselves, so that they can set the fields of `off` first.
class OffMeTest : public CameraInputTest {
protected:
    engine::SceneObject& message = object("Message");
    OffMe& off = add<OffMe>(message);
};

TEST_F(OffMeTest, HidesItselfFourSecondsAfterEachEnablingUnlessAutoOff) {
    awaken({&message});
    // At 60 frames a second, 239 frames fall just short of 4 seconds and the next one completes
    // them.
    frames(239);
    EXPECT_TRUE(message.activeSelf());
    frames();
    EXPECT_FALSE(message.activeSelf());
}

TEST_F(OffMeTest, ReenabledWithinItsTimeItStaysAFullCountdownAfterTheLastEnabling) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*reenable)(engine::SceneObject&, OffMe&);
    };
    const Case cases[] = {
        {"object switched off and on",
         [](engine::SceneObject& o, OffMe&) {
             o.SetActive(false);
             o.SetActive(true);
         }},
        {"component switched off and on",
         [](engine::SceneObject&, OffMe& c) {
             c.setEnabled(false);
             c.setEnabled(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraScene s;
        auto& o = s.object("Message");
        auto& off = s.add<OffMe>(o);
        s.awaken({&o});
        s.frames(120);
        // Re-enabling at frame 120 must restart the countdown. If the first one were still
        // running, the message would hide at frame 240, but it has to last through frame 359 and
        // go at 360.
        c.reenable(o, off);
        s.frames(239);
        EXPECT_TRUE(o.activeSelf());
        s.frames();
        EXPECT_FALSE(o.activeSelf());
    }
}

TEST_F(OffMeTest, AutoOffNeverCountsDown) {
    // Set before awaken(), so the flag already holds when the component is first enabled. The 600
    // frames are 10 seconds, well past the usual 4.
    off.isAutoOff = true;
    awaken({&message});
    frames(600);
    EXPECT_TRUE(message.activeSelf());
}

TEST_F(OffMeTest, TheCountdownRunsInGameTime) {
    awaken({&message});
    world.setTimeScale(0);
    // At time scale 0 these frames add no game time, so the 240 frames run later at scale 1 have
    // to supply the whole 4 seconds.
    frames(600);
    EXPECT_TRUE(message.activeSelf());
    world.setTimeScale(1);
    frames(240);
    EXPECT_FALSE(message.activeSelf());
}

TEST_F(OffMeTest, OffItHidesAtOnceUnlessVerdictP) {
    for (const bool verdict : {false, true}) {
        SCOPED_TRACE(verdict);
        CameraScene s;
        auto& o = s.object("Message");
        auto& off = s.add<OffMe>(o);
        // Keeps the countdown out of the test, leaving OffIt() as the only thing that could hide
        // the message. No frame runs after the call, so the effect must be immediate.
        off.isAutoOff = true;
        off.isVerdictP = verdict;
        s.awaken({&o});
        off.OffIt();
        EXPECT_EQ(o.activeSelf(), verdict);
    }
}

TEST_F(CameraInputTest, ShadowDistanceSetsTheGlobalSettingWhenCreatedAndItOutlivesTheObject) {
    // The setting is static and shared by the whole process. It is saved here and put back at the
    // end, so later tests don't inherit 640. A failed EXPECT does not leave the test, so the
    // restore still runs.
    const float before = RenderSettings::shadowDistance;
    auto& o = object("Quality");
    add<ShadowDistance>(o).shadowDistance = 640;
    // Adding the component and setting its field changes nothing yet; the value is applied during
    // awaken().
    EXPECT_EQ(RenderSettings::shadowDistance, before);
    awaken({&o});
    EXPECT_EQ(RenderSettings::shadowDistance, 640);
    world.destroy(o);
    frames();
    EXPECT_EQ(RenderSettings::shadowDistance, 640);
    RenderSettings::shadowDistance = before;
}

// Leaving the marked state sets root motion to true instead of restoring an earlier value. The
// triggers change state at once, so no frames are needed between the checks.
TEST_F(CameraInputTest, RootMotionIsOffInAMarkedStateAndOnAfterItWhateverItWasBefore) {
    auto& passenger = object("Passenger");
    auto& animator = add<engine::AnimatorComponent>(passenger);
    animator.transitions = {"Idle -> Sit on sit", "Sit -> Idle on stand"};
    auto& off = add<RootMotionOff>(passenger);
    off.states = {"Sit"};
    awaken({&passenger});
    animator.Play("Idle");
    frames();
    animator.setApplyRootMotion(false);
    animator.SetTrigger("sit");
    EXPECT_EQ(animator.currentState(), "Sit");
    EXPECT_FALSE(animator.applyRootMotion());
    animator.setApplyRootMotion(true);  // something else switches it on meanwhile
    animator.SetTrigger("stand");
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_TRUE(animator.applyRootMotion());
    // In this second round nothing else switches root motion on, so the final true can only come
    // from leaving the state.
    animator.setApplyRootMotion(false);
    animator.SetTrigger("sit");
    animator.SetTrigger("stand");
    EXPECT_TRUE(animator.applyRootMotion());
}

TEST_F(CameraInputTest, TheParagliderRisesOnlyAboveFiveMilesPerHour) {
    // The limit itself is excluded: 5.0 must not raise the glider and 5.01 must. The values on
    // either side of 5 would catch a changed comparison.
    for (const float mph : {0.0f, 4.99f, 5.0f, 5.01f, 40.0f}) {
        SCOPED_TRACE(mph);
        CameraScene s;
        auto& prop = s.object("Paraglider");
        auto& animator = s.add<engine::AnimatorComponent>(prop);
        auto& motor = s.add<CarMotor>(prop);
        s.add<Paraglider>(prop).paraglider = Ref<Animator>(&animator);
        s.awaken({&prop});
        // Switched off only after awaken(). The prop never moves, so a running motor would measure
        // 0 and overwrite the speed set below.
        motor.setEnabled(false);  // hold the speed where the case puts it
        motor.velocity = mph;
        s.frames();
        EXPECT_EQ(animator.GetBool("Rise"), mph > 5.0f);
    }
}

TEST_F(CameraInputTest, TheMotorMeasuresMilesPerHourEveryPhysicsStepFromWhereItWasPlaced) {
    auto& bus = object("Bus");
    auto& motor = add<CarMotor>(bus);
    awaken({&bus});
    // One physics step per frame; 1 m per step is 50 m/s.
    world.step(engine::kFixedStep);
    // The first step has no earlier position to compare with, so it only records one and the speed
    // stays 0.
    EXPECT_EQ(motor.velocity, 0);
    for (int i = 1; i <= 3; ++i) {
        bus.setLocalPosition({static_cast<float>(i), 0, 0});
        world.step(engine::kFixedStep);
        // Each step moves the bus 1 m, and 50 m/s times 2.236936 is about 111.85 mph.
        EXPECT_NEAR(motor.velocity, 50 * 2.236936f, 1e-3f);
    }
    // Put somewhere else while switched off: the first step back only takes its place.
    bus.SetActive(false);
    // The bus jumps from x = 3 to x = 500. Measured as movement over one step, that would read
    // more than 55,000 mph.
    bus.setLocalPosition({500, 0, 0});
    bus.SetActive(true);
    world.step(engine::kFixedStep);
    // The step after re-enabling leaves the last speed in place. The next one compares two equal
    // positions and gives 0.
    EXPECT_NEAR(motor.velocity, 50 * 2.236936f, 1e-3f);
    world.step(engine::kFixedStep);
    EXPECT_EQ(motor.velocity, 0);
}

}  // namespace
}  // namespace br::test
