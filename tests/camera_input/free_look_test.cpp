// The free-look camera rig: the angle clamp, the accumulation of look values into yaw and pitch
// with recoil, aiming and third-person switches, the pause, the frame-rate-independent smoothing,
// the look values InputControl makes of the axes, and the follow position.
#include <cmath>

#include "camera_input/input_control.h"
#include "camera_input/look_math.h"
#include "camera_input/smooth_follow_position.h"
#include "camera_input/smooth_mouse_look.h"
#include "camera_input_fixture.h"

namespace br::test {
namespace {

TEST(ClampAngle, TakesTheSignedRemainderBy360ThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    const Case cases[] = {
        {370, -360, 360, 10},
        {-370, -360, 360, -10},
        {360, -360, 360, 0},
        {-360, -360, 360, -0.0f},
        {725, -360, 360, 5},
        {90, -85, 85, 85},
        {-90, -85, 85, -85},
        {90, -90, 80, 80},
        {-100, -90, 80, -90},
        {450, -85, 85, 85},
        {12.5f, -85, 85, 12.5f},
        // Limits the wrong way round (a scene's or a caller's): defined, never the angle itself.
        {10, 50, -50, 50},
        {60, 50, -50, -50},
        {-60, 50, -50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(c.angle, c.min, c.max), c.expected);
    }
}

// A camera carrying the whole rig and a followed object. The InputControl is switched off so a
// test sets the look values itself, as one physics step would leave them.
struct LookRig : CameraScene {
    engine::SceneObject& followed = object("Player", {0, 0, 0});
    engine::SceneObject& cam = object("LookCamera", {0, 5, 0});
    InputControl& control = add<InputControl>(cam);
    smoothFollowPosition& follow = add<smoothFollowPosition>(cam);
    SmoothMouseLook& look = add<SmoothMouseLook>(cam);

    LookRig() {
        follow.target = followed.ref();
        control.setEnabled(false);
        awaken({&followed, &cam});
    }
    float yaw() const { return look::pitchYawOf(cam.rotation()).yaw; }
    // Looking up is positive here, as the rig counts pitch.
    float pitchUp() const { return -look::pitchYawOf(cam.rotation()).pitch; }
    // Sets the look values so that one frame at time scale 1 adds `yaw` and `pitch` degrees.
    void turnBy(float yaw, float pitch) {
        control.lookX = yaw / look.sensitivityAmt;
        control.lookY = pitch / look.sensitivityAmt;
    }
};

class FreeLookTest : public ::testing::Test, public LookRig {};

TEST_F(FreeLookTest, YawWrapsAtAFullTurnWithoutAJumpInTheView) {
    struct Case {
        float from, turn, expectedAngle;
    };
    const Case cases[] = {{355, 15, 10}, {-355, -15, -10}, {350, 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        LookRig r;
        r.frames();                     // starts the rig: base orientation along the followed object
        r.look.playerMovedTime = 1e9f;  // within the forced-move window: the view takes the goal at once
        r.look.rotationX = c.from;
        r.turnBy(0, 0);
        r.frames();
        const float before = r.yaw();
        r.turnBy(c.turn, 0);
        r.frames();
        EXPECT_FLOAT_EQ(r.look.rotationX, c.expectedAngle);
        EXPECT_NEAR(r.look.horizontalDelta, c.turn, 1e-3f);
        EXPECT_NEAR(look::deltaAngle(before, r.yaw()), c.turn, 1e-2f);
    }
}

TEST_F(FreeLookTest, PitchIsClampedAndPendingRecoilNarrowsTheRange) {
    struct Case {
        const char* what;
        float from, turn, recoilY;
        float rotationY, inputY, recoilLeft;
    };
    const Case cases[] = {
        {"up to the limit", 80, 10, 0, 85, 85, 0},
        {"down to the limit", -80, -10, 0, -85, -85, 0},
        {"pending recoil lowers the top", 75, 10, 5, 80, 85, 5},
        {"pending recoil lowers the bottom", -85, -10, 5, -90, -85, 5},
        {"recoil is taken when the test passes", 0, 81, 5, 85, 85, 0},
        {"taken recoil is clamped with the rest", -10, 81, 5, 76, 76, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LookRig r;
        r.frames();
        r.look.rotationY = c.from;
        r.look.recoilY = c.recoilY;
        r.turnBy(0, c.turn);
        r.frames();
        EXPECT_FLOAT_EQ(r.look.rotationY, c.rotationY);
        EXPECT_FLOAT_EQ(r.look.inputY, c.inputY);
        EXPECT_FLOAT_EQ(r.look.recoilY, c.recoilLeft);
    }
}

TEST_F(FreeLookTest, SettlesAThirdOfTheWayAndMoreEachFrameAtAnyTimeScale) {
    for (const float scale : {1.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE(scale);
        LookRig r;
        r.world.setTimeScale(scale);
        r.frames(30);           // past the first 0.1 s, in which the view takes its goal at once
        r.look.rotationX = 20;  // the goal is 20 degrees to the right; no new input
        r.turnBy(0, 0);
        r.frames();
        EXPECT_NEAR(r.yaw(), 0.35f * 20, 1e-3f);
        r.frames();
        EXPECT_NEAR(r.yaw(), 20 - 0.65f * 0.65f * 20, 1e-3f);
    }
}

TEST_F(FreeLookTest, PositivePitchLooksUpAndInvertingFlipsIt) {
    for (const bool invert : {false, true}) {
        SCOPED_TRACE(invert);
        LookRig r;
        r.look.invertVerticalLook = invert;
        r.look.playerMovedTime = 1e9f;
        r.frames();
        r.turnBy(0, 20);
        r.frames();
        EXPECT_NEAR(r.pitchUp(), invert ? -20 : 20, 1e-3f);
    }
}

TEST_F(FreeLookTest, TheFirstTenthOfASecondAfterAForcedMoveTakesTheGoalAtOnce) {
    look.playerMovedTime = 1.0f;
    frames(60);  // 1 s
    look.rotationX = 20;
    turnBy(0, 0);
    frames(6);  // up to 1.1 s
    EXPECT_NEAR(yaw(), 20, 1e-3f);
    look.rotationX = 40;
    frames();  // past 1.1 s: smoothing again
    EXPECT_NEAR(yaw(), 20 + 0.35f * 20, 1e-3f);
}

TEST_F(FreeLookTest, AimingIgnoresLookInputButTakesRecoilAndKeepsSettling) {
    frames(30);
    look.dzAiming = true;
    cam.setLocalRotation(Quat::fromEulerDegrees({0, 90, 0}));  // away from the goal
    look.recoilY = 5;
    turnBy(0, 81);  // the recoil test passes, but the input itself is not applied
    frames();
    EXPECT_FLOAT_EQ(look.rotationY, 5);
    EXPECT_EQ(look.recoilY, 0);
    const float after1 = yaw();
    EXPECT_NEAR(after1, 90 * 0.65f, 0.1f);  // the goal also pitches up by the recoil
    frames();
    EXPECT_LT(yaw(), after1);
}

TEST_F(FreeLookTest, InThirdPersonTheViewStaysButTheAnglesArePublished) {
    frames();
    look.thirdPerson = true;
    const Quat before = cam.rotation();
    turnBy(30, 10);
    frames();
    EXPECT_EQ(cam.rotation(), before);
    EXPECT_FLOAT_EQ(look.inputY, 10);
    EXPECT_NEAR(look.horizontalDelta, 30, 1e-4f);
}

TEST_F(FreeLookTest, PausedItReleasesAndShowsThePointerEveryFrameAndTurnsNothing) {
    frames();
    world.setTimeScale(0);
    turnBy(30, 10);
    for (int i = 0; i < 3; ++i) {
        input.setPointerLocked(true);
        input.setPointerVisible(false);
        frames();
        EXPECT_FALSE(input.pointerLocked());
        EXPECT_TRUE(input.pointerVisible());
        EXPECT_EQ(look.rotationX, 0);
        EXPECT_EQ(look.rotationY, 0);
    }
}

TEST_F(FreeLookTest, StartsAlongTheFollowedObjectsHeading) {
    LookRig r;
    r.followed.setLocalRotation(Quat::fromEulerDegrees({0, 40, 0}));
    r.look.playerMovedTime = 1e9f;
    r.frames();
    EXPECT_NEAR(r.yaw(), 40, 1e-3f);
}

// InputControl's look values after one physics step, from the axes.
struct ControlCase {
    const char* what;
    bool mobile;
    float lookAxisX, lookAxisY, mouseX;
    float lookX, lookY;
};

TEST(InputControlLook, CurveDeadZoneAndTheTwoFormulas) {
    // At 60 frames per second the curve is v * |v| and the linear term 10 * v.
    const float diag = (std::sqrt(2 * 0.36f * 0.36f) - 0.2f) / 0.8f / std::sqrt(2.0f);
    const ControlCase cases[] = {
        {"desktop, mouse only", false, 0, 0, 0.5f, 0.5f, 0},
        {"desktop, stick inside the dead zone", false, 0.3f, 0, 0, 0, 0},
        {"desktop, stick full right", false, 1, 0, 0.25f, 1.25f, 0},
        {"desktop, stick 0.6 right", false, 0.6f, 0, 0, 0.2f, 0},
        {"desktop, stick 0.6 diagonal", false, 0.6f, -0.6f, 0, diag, -diag},
        {"mobile, inside the dead zone keeps the linear term", true, 0.3f, 0, 0, 3, 0},
        {"mobile, stick full up", true, 0, 1, 0.5f, 0, 1 + 10},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.what);
        CameraScene s;
        auto& o = s.object("LookCamera");
        auto& control = s.add<InputControl>(o);
        control.mobileInput = c.mobile;
        s.awaken({&o});
        s.frames();  // no physics step yet at 1/60 s
        s.input.setAxis(axes::kJoystickLookX, c.lookAxisX);
        s.input.setAxis(axes::kJoystickLookY, c.lookAxisY);
        s.input.addAxisMotion(axes::kMouseX, c.mouseX);
        s.frames();  // the first physics step
        EXPECT_NEAR(control.lookX, c.lookX, 1e-4f);
        EXPECT_NEAR(control.lookY, c.lookY, 1e-4f);
    }
}

TEST_F(CameraInputTest, TheLookValuesChangeOnlyOnPhysicsSteps) {
    auto& o = object("LookCamera");
    auto& control = add<InputControl>(o);
    awaken({&o});
    EXPECT_EQ(InputControl::instance.get(), &control);
    // Frames of 1/120 s: a physics step every second or third frame.
    int changes = 0;
    float last = control.lookX;
    for (int i = 1; i <= 12; ++i) {
        input.addAxisMotion(axes::kMouseX, static_cast<float>(i));
        world.step(engine::kFlicksPerSecond / 120);
        if (control.lookX != last) ++changes;
        last = control.lookX;
    }
    // 0.1 s holds five steps (frames 3, 5, 8, 10 and 12), each reading that frame's movement; the
    // frames between keep the last value.
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(control.lookX, 12);
}

using FollowPositionTest = CameraInputTest;

TEST_F(FollowPositionTest, RidesOverTheTargetEasingItsHeight) {
    auto& target = object("Player", {3, 2, 7});
    target.setLocalRotation(Quat::fromEulerDegrees({0, 70, 0}));  // the heading plays no part
    auto& cam = object("LookCamera", {0, 0, 0});
    add<smoothFollowPosition>(cam).target = target.ref();
    awaken({&target, &cam});
    frames();
    EXPECT_NEAR(cam.transform().position().x, 3, 1e-5f);
    EXPECT_NEAR(cam.transform().position().z, 7, 1e-5f);
    EXPECT_NEAR(cam.transform().position().y, 7 * 5.0f / 60, 1e-4f);
    frames(300);
    EXPECT_NEAR(cam.transform().position().y, 7, 1e-3f);
}

TEST_F(FollowPositionTest, WithoutATargetTheCameraStays) {
    auto& cam = object("LookCamera", {1, 2, 3});
    add<smoothFollowPosition>(cam);
    awaken({&cam});
    frames(10);
    EXPECT_EQ(cam.transform().position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(diagnostics().size(), 1u);
}

}  // namespace
}  // namespace br::test
