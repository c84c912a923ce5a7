// The follow and orbit cameras: the rigid chase view behind a pitched or turned target, the
// showroom orbit under no, one and two fingers, the aspect-ratio fit, the aim-at behaviour and the
// camera-target rig switching between the character and its vehicle.
#include <cmath>

#include "camera_input/cam_target.h"
#include "camera_input/camera_move2.h"
#include "camera_input/camera_settings.h"
#include "camera_input/car_camera.h"
#include "camera_input/character.h"
#include "camera_input/look_at_target.h"
#include "camera_input/player_tracker.h"
#include "camera_input_fixture.h"

namespace br::test {
namespace {

// The length of one frame in these scenes, in seconds. Expected values below multiply a rate by it
// to get the share of a gap closed in one frame.
constexpr float kDt = 1.0f / 60;

// Checks each axis on its own, so a failure shows which coordinate is off.
void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Scales to length 1 by dividing by the length, so the vector must not be zero.
Vec3 unit(Vec3 v) { return v * (1.0f / v.length()); }

using CarCameraTest = CameraInputTest;

// The camera's place uses only the flat part of the target's forward axis, while the aim point
// uses the whole axis. That flat part is not stretched back to length 1, so a pitched target draws
// the camera nearer along the ground.
TEST_F(CarCameraTest, SitsBehindAndAboveTheTargetIgnoringItsPitchButAimsAlongIt) {
    struct Case {
        const char* what;
        Vec3 targetEuler;  // degrees; a negative pitch is nose up
        Vec3 cameraAt;
        Vec3 aimAt;
    };
    // Height 3, distance 10, aim 5 ahead, target at (1, 2, 3).
    const float s30 = 0.5f, c30 = std::sqrt(3.0f) / 2;
    // Turned to +X, the camera is at x = 1 - 10 = -9 and the aim point at x = 1 + 5 = 6. With the
    // nose up 30 degrees the camera trails by 10 * 0.866 = 8.66, at z = -5.66 but still at height
    // 5, while the aim point climbs by 5 * 0.5 = 2.5.
    const Case cases[] = {
        {"level, heading +Z", {0, 0, 0}, {1, 5, -7}, {1, 2, 8}},
        {"turned to +X", {0, 90, 0}, {-9, 5, 3}, {6, 2, 3}},
        {"nose up 30 degrees", {-30, 0, 0}, {1, 5, 3 - 10 * c30}, {1, 2 + 5 * s30, 3 + 5 * c30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& target = object("Bus", {1, 2, 3});
        target.setLocalRotation(Quat::fromEulerDegrees(c.targetEuler));
        auto& cam = object("Camera");
        auto& chase = add<CarCamera>(cam);
        chase.cameraHeight = 3;
        chase.cameraDistance = 10;
        chase.targetOffset = 5;
        chase.cameraTarget = target.ref();
        awaken({&target, &cam});
        frames();
        expectNear(cam.transform().position(), c.cameraAt);
        // The direction comes from the two expected points, not the measured position. For the
        // level case it is (0, -3, 15) scaled to length 1, about (0, -0.196, 0.981).
        expectNear(forwardOf(cam), unit(c.aimAt - c.cameraAt));
        // The cases share the fixture's world, so this pair is destroyed and a frame run before
        // the next case makes its own.
        world.destroy(target);
        world.destroy(cam);
        frames();
    }
}

// Thirty frames with the reference unset must give one diagnostic in total, not one per frame.
TEST_F(CarCameraTest, WithoutATargetStaysPutAndSaysSoOnce) {
    auto& cam = object("Camera", {4, 5, 6});
    add<CarCamera>(cam);
    awaken({&cam});
    frames(30);
    expectNear(cam.transform().position(), {4, 5, 6});
    EXPECT_EQ(diagnostics().size(), 1u);
    EXPECT_NE(diagnostics()[0].find("Camera: cameraTarget names no object"), std::string::npos);
}

// A showroom scene that a test can also create as a local, to run beside or instead of the
// fixture's own. The pointers are null until build() has run, so bearing() must not be called
// before it.
struct OrbitScene : CameraScene {
    engine::SceneObject* root = nullptr;
    engine::SceneObject* camObject = nullptr;
    Camera* cam = nullptr;
    CameraMove2* orbit = nullptr;

    // The camera starts 10 behind the root on the ground plane and 3 above it, which the distance
    // checks rely on. The field of view is a parameter because the tests start from different
    // values, and everything is set before awaken().
    void build(float fov) {
        root = &object("VehicleRoot", {2, 0, 0});
        camObject = &object("ShowroomCamera", {2, 3, -10});
        cam = &add<engine::CameraComponent>(*camObject);
        cam->setFieldOfView(fov);
        orbit = &add<CameraMove2>(*camObject);
        orbit->vehicleRoot = root->ref();
        awaken({root, camObject});
    }
    // The camera's heading around the root, in degrees.
    float bearing() const {
        // With x as the first argument, 0 degrees points along +Z and 90 along +X. The starting
        // offset (0, 3, -10) lies at 180, right on the seam where the result jumps to -180.
        const Vec3 d = camObject->transform().position() - root->transform().position();
        return std::atan2(d.x, d.z) * 180.0f / 3.14159265f;
    }
};

class CameraMove2Test : public ::testing::Test, public OrbitScene {};

TEST_F(CameraMove2Test, LeftAloneItSpinsUpToATenthOfADegreePerFrameAndWidensTowardSixty) {
    build(55);
    frames();
    // The step eases from 0 toward 0.1, closing 3 * kDt = 0.05 of the gap in a frame, which gives
    // 0.005 after the first one.
    EXPECT_FLOAT_EQ(orbit->x, 0.1f * 3 * kDt);
    EXPECT_NEAR(cam->fieldOfView(), 55 + 5 * kDt, 1e-4f);
    frames(600);
    EXPECT_NEAR(orbit->x, 0.1f, 1e-5f);
    // Easing only approaches its goal. With a sixtieth of the gap closed per frame, about 0.0002
    // of the first 5 degrees is left after 601 frames, inside the tolerance.
    EXPECT_NEAR(cam->fieldOfView(), 60, 1e-3f);
    // The orbit keeps its distance from the bus and its height.
    const Vec3 d = camObject->transform().position() - root->transform().position();
    EXPECT_NEAR(std::hypot(d.x, d.z), 10, 1e-3f);
    EXPECT_NEAR(d.y, 3, 1e-4f);
}

// The fingers move 40 pixels a frame in opposite directions, far enough that either one read as a
// drag would change the step and the view.
TEST_F(CameraMove2Test, TwoFingersOnTheScreenBehaveAsNone) {
    build(55);
    input.fingerDown(0, {100, 100});
    input.fingerDown(1, {300, 100});
    frames();
    for (int i = 1; i <= 10; ++i) {
        input.fingerMove(0, {100.0f + 40 * i, 100});
        input.fingerMove(1, {300.0f - 40 * i, 100});
        frames();
    }
    const float twoFingerX = orbit->x, twoFingerFov = cam->fieldOfView();

    // An untouched scene gives the expected values. It must run the same 11 frames, one for the
    // touches and ten for the moves, because both values are still easing.
    OrbitScene alone;
    alone.build(55);
    alone.frames(11);
    EXPECT_FLOAT_EQ(twoFingerX, alone.orbit->x);
    EXPECT_FLOAT_EQ(twoFingerFov, alone.cam->fieldOfView());
}

TEST_F(CameraMove2Test, ADragTurnsTheBusUnderTheFingerClampedToTwoPixelsAFrame) {
    struct Case {
        float pixelsPerFrame;
        float targetStep;  // degrees per frame with the default speed
    };
    // The target step is 5 degrees per pixel of movement, with the movement first limited to 2
    // either way: 50 pixels count as 2 and give 10, while -0.5 gives -2.5.
    const Case cases[] = {{1, 5}, {2, 10}, {50, 10}, {-50, -10}, {-0.5f, -2.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pixelsPerFrame);
        OrbitScene t;
        t.build(55);
        t.input.fingerDown(0, {500, 300});
        t.frames();
        const float before = t.orbit->x;  // the began frame leaves the step alone
        t.input.fingerMove(0, {500 + c.pixelsPerFrame, 300});
        t.frames();
        // One drag frame closes 0.05 of the gap. From 0, a 1 pixel drag gives 5 * 0.05 = 0.25 and
        // a 50 pixel drag gives 0.5.
        EXPECT_FLOAT_EQ(t.orbit->x, before + (c.targetStep - before) * 3 * kDt);
        // Positions are absolute, so they must grow with i to keep the same movement per frame.
        // After 200 drag frames about 0.00004 of the gap remains, at most 0.0004 degrees here.
        for (int i = 2; i <= 200; ++i) {
            t.input.fingerMove(0, {500 + c.pixelsPerFrame * i, 300});
            t.frames();
        }
        EXPECT_NEAR(t.orbit->x, c.targetStep, 1e-3f);
    }
}

// The starts cover a view above the range, at its top, inside it and below it.
TEST_F(CameraMove2Test, ADragNarrowsTheViewTowardFiftyAndNeverAboveSixty) {
    for (const float start : {70.0f, 60.0f, 55.0f, 45.0f}) {
        SCOPED_TRACE(start);
        OrbitScene t;
        t.build(start);
        t.input.fingerDown(0, {500, 300});
        t.frames();
        const float atDragStart = t.cam->fieldOfView();  // the began frame eases nothing
        EXPECT_FLOAT_EQ(atDragStart, start);
        t.input.fingerMove(0, {510, 300});
        t.frames();
        // The view is brought into 50 to 60 before it eases: 70 becomes 60 and then 60 - 10 / 60 =
        // 59.83, while 45 becomes 50 and has no gap left to close.
        const float clamped = std::clamp(start, 50.0f, 60.0f);
        EXPECT_NEAR(t.cam->fieldOfView(), clamped + (50 - clamped) * kDt, 1e-4f);
        EXPECT_LE(t.cam->fieldOfView(), 60.0f);
    }
}

TEST_F(CameraMove2Test, OneStationaryFingerKeepsTheLastStepAndTheView) {
    build(55);
    input.fingerDown(0, {500, 300});
    frames();
    // Twenty frames at the 2 pixel limit bring the step to about 6.4 of its 10 degrees, so it is
    // still easing when the finger stops. A step that went on easing would therefore show up
    // below.
    for (int i = 1; i <= 20; ++i) {
        input.fingerMove(0, {500.0f + 2 * i, 300});
        frames();
    }
    const float step = orbit->x, fov = cam->fieldOfView();
    float heading = bearing();
    for (int i = 0; i < 5; ++i) {
        frames();  // the finger rests
        EXPECT_FLOAT_EQ(orbit->x, step);
        EXPECT_FLOAT_EQ(cam->fieldOfView(), fov);
        // Still orbiting by the kept step each frame.
        float turned = bearing() - heading;
        // The bearing may cross the seam at 180 between two frames: from 179 to -175 reads as
        // -354, and adding 360 gives the real turn of 6.
        if (turned > 180) turned -= 360;
        if (turned < -180) turned += 360;
        EXPECT_NEAR(std::fabs(turned), std::fabs(step), 1e-2f);
        heading = bearing();
    }
}

TEST_F(CameraMove2Test, WithoutItsRootItDoesNothingAndSaysSoOnce) {
    auto& camObj = object("ShowroomCamera", {0, 3, -10});
    add<engine::CameraComponent>(camObj);
    add<CameraMove2>(camObj);
    awaken({&camObj});
    frames(20);
    expectNear(camObj.transform().position(), {0, 3, -10});
    EXPECT_EQ(diagnostics().size(), 1u);
}

using CameraSettingsTest = CameraInputTest;

TEST_F(CameraSettingsTest, ScalesTheMainCameraOnceByTheScreensShape) {
    struct Case {
        int width, height;
        float factor;
    };
    const Case cases[] = {{1080, 1920, 1.0f}, {1080, 2340, 1.21875f}, {1920, 1080, 0.31640625f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        CameraScene t;
        t.world.screenState().setSize(c.width, c.height);
        Camera& cam = t.camera("Main", 60);
        auto& fit = t.object("Fit");
        t.add<CameraSettings>(fit);
        // awaken() takes SceneObject pointers, while a component hands out its object as a
        // GameObject. The downcast holds because camera() made the object through object().
        t.awaken({static_cast<engine::SceneObject*>(&cam.gameObject()), &fit});
        t.frames(3);
        EXPECT_NEAR(cam.fieldOfView(), 60 * c.factor, 1e-4f);
    }
}

TEST_F(CameraSettingsTest, WithNoCameraOnSaysSoOnce) {
    auto& fit = object("Fit");
    add<CameraSettings>(fit);
    awaken({&fit});
    frames(3);
    EXPECT_EQ(diagnostics().size(), 1u);
}

using LookAtTest = CameraInputTest;

TEST_F(LookAtTest, TurnsItsForwardAxisOntoTheTargetEveryFrame) {
    auto& target = object("Target", {10, 0, 0});
    auto& turret = object("Turret", {0, 0, 0});
    add<LookAt>(turret).target = target.ref();
    awaken({&target, &turret});
    frames();
    expectNear(forwardOf(turret), {1, 0, 0});
    // Moving the target after the first aim shows that the direction is worked out again, not kept
    // from the start.
    target.setLocalPosition({0, 0, -5});
    frames();
    expectNear(forwardOf(turret), {0, 0, -1});
}

// Members initialise in declaration order, so the objects must stay above the components added to
// them.
class CamRigTest : public CameraInputTest {
protected:
    engine::SceneObject& player = object("Player", {0, 0, 0});
    engine::SceneObject& bus = object("Bus", {10, 0, 0});
    engine::SceneObject& rig = object("CamRig", {0, 0, 0});
    PhysicsCharacterController& character = add<PhysicsCharacterController>(player);
    CamTarget& camTarget = add<CamTarget>(rig);

    // The references are filled in before awaken(), so the behaviours wake with the rig fully
    // wired.
    void SetUp() override {
        character.targetCar = Ref<CarModelControl>(&add<CarModelControl>(bus));
        auto& tracker = add<PlayerTracker>(rig);
        tracker.camTarget = Ref<CamTarget>(&camTarget);
        tracker.playerController = Ref<PhysicsCharacterController>(&character);
        awaken({&player, &bus, &rig});
    }
};

TEST_F(CamRigTest, SwitchesToTheVehicleInTheFrameTheCharacterGetsInAndEasesThere) {
    frames(5);
    EXPECT_EQ(camTarget.target.get(), &player);
    expectNear(rig.transform().position(), {0, 0, 0});

    character.insideVehicle = true;
    frames();
    // One frame must both choose the bus and move the rig, so the tracker's choice has to reach
    // the rig before it eases.
    EXPECT_EQ(camTarget.target.get(), &bus);
    // A tenth of the gap per frame at 60 frames per second with the default speed: no jump.
    expectNear(rig.transform().position(), {1, 0, 0});
    expectNear(camTarget.lerpPos, {1, 0, 0});
    frames(9);
    // Ten frames in the vehicle leave 0.9^10 = 0.349 of the gap, which puts the rig at about 6.51.
    EXPECT_NEAR(rig.transform().position().x, 10 - 10 * std::pow(0.9f, 10.0f), 1e-3f);

    character.insideVehicle = false;
    frames();
    EXPECT_EQ(camTarget.target.get(), &player);
    // The rig eases back toward the player at 0, so a single frame is enough to bring it below
    // 6.51.
    EXPECT_LT(rig.transform().position().x, 10 - 10 * std::pow(0.9f, 10.0f));
}

TEST_F(CamRigTest, InsideAVehicleWithNoneNamedKeepsTheLastTargetAndSaysSoOnce) {
    // No frame has run since SetUp(), so the tracker has chosen no target yet and the last one is
    // still null.
    character.targetCar = {};
    character.insideVehicle = true;
    frames(10);
    EXPECT_EQ(camTarget.target.get(), nullptr);
    EXPECT_EQ(diagnostics().size(), 2u);  // the tracker's, and the rig's own for having no target
}

}  // namespace
}  // namespace br::test
