// The runtime's input state between frames: touch phases and movement as a frame sees them, taps
// shorter than a frame, finger numbers, pointer buttons, axes, and the screen's picking ray.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/builtin_components.h"
#include "engine/input_state.h"
#include "engine/world.h"
#include "platform/null/recording_log.h"
#include "support/log_lines.h"

namespace br::engine::test {
namespace {

// Feeds touches, buttons and axes into the input state by hand and checks what a frame sees, with
// nextFrame as the border between frames. Events within a frame add up or are held back so that
// none is missed, and nextFrame then settles phases, clears movement and drops finished touches.
// The last tests check that a world ends its own frames this way, and that screen pixels turn into
// the right rays.
TEST(InputState, ATouchBeginsMovesRestsAndEndsFrameByFrame) {
    InputState in;
    in.fingerDown(0, {10, 20});
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.touch(0).deltaPosition, (Vec2{}));
    in.nextFrame();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
    in.fingerMove(0, {15, 20});
    // Two moves in one frame give one delta, measured from where the frame began: (18, 25) - (10,
    // 20) = (8, 5).
    in.fingerMove(0, {18, 25});
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.touch(0).deltaPosition, (Vec2{8, 5}));  // all of this frame's movement
    in.nextFrame();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(in.touch(0).deltaPosition, (Vec2{}));
    // Lifting at a new place still updates the position, but the phase is Ended, not Moved. The
    // touch stays listed until nextFrame so that the frame can see it.
    in.fingerUp(0, {20, 25});
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.touch(0).position, (Vec2{20, 25}));
    in.nextFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputState, ATapOrCancelShorterThanAFrameIsSeenInTwoFrames) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel);
        InputState in;
        in.fingerDown(0, {10, 20});
        in.fingerMove(0, {12, 20});
        if (cancel)
            in.fingerCancel(0);
        else
            in.fingerUp(0, {14, 20});
        // The finger has already moved and gone, yet this frame sees only Began. The end is held
        // back for the next frame, and the touch disappears in the one after.
        EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
        in.nextFrame();
        EXPECT_EQ(in.touch(0).phase, cancel ? TouchPhase::Canceled : TouchPhase::Ended);
        // A cancel brings no position, so the last move to (12, 20) stands.
        EXPECT_EQ(in.touch(0).position, cancel ? (Vec2{12, 20}) : (Vec2{14, 20}));
        in.nextFrame();
        EXPECT_EQ(in.touchCount(), 0);
    }
}

TEST(InputState, FingersKeepTheOrderTheyWentDownAndNewOnesTakeTheLowestFreeNumber) {
    InputState in;
    EXPECT_EQ(in.lowestFreeFinger(), 0);
    in.fingerDown(in.lowestFreeFinger(), {1, 0});
    in.fingerDown(in.lowestFreeFinger(), {2, 0});
    in.nextFrame();
    in.fingerUp(0, {1, 0});
    // The lifted finger leaves the list only here. Until then it keeps its index, and the second
    // finger stays at index 1.
    in.nextFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).fingerId, 1);  // the second finger is now first
    EXPECT_EQ(in.lowestFreeFinger(), 0);
    in.fingerDown(in.lowestFreeFinger(), {3, 0});
    // The index follows the order of going down and not the number: the new touch reuses number 0
    // but is listed after finger 1.
    EXPECT_EQ(in.touch(1).fingerId, 0);
    // Movement of a finger that is not down is ignored.
    in.fingerMove(7, {9, 9});
    EXPECT_EQ(in.touchCount(), 2);
}

TEST(InputState, APointerClickWithinOneFrameHoldsTheButtonForThatFrame) {
    InputState in;
    in.setPointerButton(0, true);
    in.setPointerButton(0, false);
    // The release is held back until nextFrame; otherwise code that looks once a frame would miss
    // the click.
    EXPECT_TRUE(in.pointerHeld(0));
    EXPECT_TRUE(in.pointerPressedThisFrame(0));
    in.nextFrame();
    EXPECT_FALSE(in.pointerHeld(0));
    in.setPointerButton(1, true);
    in.nextFrame();
    EXPECT_TRUE(in.pointerHeld(1));
    // Held lasts as long as the button is down, pressed only for the frame in which it went down.
    EXPECT_FALSE(in.pointerPressedThisFrame(1));
    EXPECT_FALSE(in.pointerHeld(7));  // no such button
}

TEST(InputState, HeldAxesStayMotionAxesLastOneFrameUnknownNamesAreSaidOnce) {
    std::vector<std::string> said;
    InputState in([&](std::string_view line) { said.emplace_back(line); });
    in.setAxis(axes::kJoystickLookX, 0.5f);
    // Motion adds up within the frame, 2 + 1 = 3, and nextFrame clears it. A value given to
    // setAxis is a state and stays until it is set again.
    in.addAxisMotion(axes::kMouseX, 2);
    in.addAxisMotion(axes::kMouseX, 1);
    EXPECT_EQ(in.axis(axes::kJoystickLookX), 0.5f);
    EXPECT_EQ(in.axisRaw(axes::kMouseX), 3);
    in.nextFrame();
    EXPECT_EQ(in.axis(axes::kJoystickLookX), 0.5f);
    EXPECT_EQ(in.axisRaw(axes::kMouseX), 0);
    EXPECT_EQ(in.axis("Mouse Wheel"), 0);
    // The second read has to stay silent. The check below compares the whole list, so a repeated
    // line would fail it.
    EXPECT_EQ(in.axis("Mouse Wheel"), 0);
    EXPECT_EQ(said, (std::vector<std::string>{"input: no axis is named \"Mouse Wheel\"; it reads 0"}));
}

TEST(InputState, TheRuntimeHandsItsOwnInputAndScreenToComponentsAndEndsEachFrameWithIt) {
    RecordingLog log;
    // Only a log is passed in; the world itself fills the input and screen services with its own
    // objects.
    World world{Services{.log = &log}};
    EXPECT_EQ(world.services().input, &world.inputState());
    EXPECT_EQ(world.services().screen, &world.screenState());
    world.inputState().fingerDown(0, {1, 1});
    world.step();
    // No longer Began after a single step, which shows that the step itself ended the input's
    // frame.
    EXPECT_EQ(world.inputState().touch(0).phase, TouchPhase::Stationary);
}

TEST(ScreenState, TheMainCameraIsTheOneDrawnThroughAndRaysFanOutByItsView) {
    RecordingLog log;
    World world{Services{.log = &log}};
    ScreenState& screen = world.screenState();
    EXPECT_EQ(screen.mainCamera(), nullptr);
    SceneObject& low = world.createObject("Low");
    SceneObject& high = world.createObject("High");
    high.setLocalPosition({1, 2, 3});
    auto& lowCam = world.addComponent<CameraComponent>(low);
    auto& highCam = world.addComponent<CameraComponent>(high);
    highCam.setDepth(1);
    highCam.setFieldOfView(90);
    world.awaken({&low, &high});
    EXPECT_EQ(screen.mainCamera(), &highCam);
    high.SetActive(false);
    EXPECT_EQ(screen.mainCamera(), &lowCam);

    // Twice as wide as high, so a 90 degree view spans 1 up and down and 2 across. Pixel (150, 50)
    // is halfway from the centre to the right edge: half of 2 gives (1, 0, 1). Pixel y grows
    // upwards, as (200, 100) maps to the upper right.
    screen.setSize(200, 100);
    struct Case {
        Vec2 pixel;
        Vec3 direction;  // before normalising; a 90 degree view spans 1 up and down, 2 across
    };
    const Case cases[] = {
        {{100, 50}, {0, 0, 1}}, {{200, 100}, {2, 1, 1}}, {{0, 0}, {-2, -1, 1}}, {{150, 50}, {1, 0, 1}}};
    for (const Case& c : cases) {
        const Ray ray = screen.screenPointToRay(highCam, c.pixel);
        // Rays carry unit directions, so the expected one is scaled to length 1 before comparing.
        const Vec3 want = c.direction * (1 / c.direction.length());
        EXPECT_EQ(ray.origin, (Vec3{1, 2, 3}));
        EXPECT_NEAR(ray.direction.x, want.x, 1e-5f);
        EXPECT_NEAR(ray.direction.y, want.y, 1e-5f);
        EXPECT_NEAR(ray.direction.z, want.z, 1e-5f);
    }
    // Turned to look along +X, the picture's right is world -Z.
    high.setLocalRotation(Quat::fromEulerDegrees({0, 90, 0}));
    // The camera's object is switched off by now, yet its rays still follow its transform.
    // Unturned, this pixel gives (1, 0, 1) / sqrt(2); the quarter turn takes +Z to +X and +X to
    // -Z.
    const Ray right = screen.screenPointToRay(highCam, {150, 50});
    EXPECT_NEAR(right.direction.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(right.direction.z, -std::sqrt(0.5f), 1e-5f);
}

}  // namespace
}  // namespace br::engine::test
