// SDL's events as the game's input: fingers numbered lowest-free, mouse events made up from touches
// ignored, the mouse as finger 0 until a touch screen is used, mouse movement as the mouse axes,
// controller sticks as the joystick axes, positions counted from the bottom-left.
#include <gtest/gtest.h>

#include "frontend/input_feed.h"
#include "camera_input/smooth_mouse_look.h"
#include "engine/builtin_components.h"
#include "platform/null/recording_log.h"

namespace br::app::window {
namespace {

// Members are built in this order, each needing an earlier one: the world takes the log, `in`
// refers to the world's input state, and the feed writes to that state. A test sends SDL events
// through the helpers and reads the outcome from `in`; frame() closes the frame those events
// belong to.
class InputFeedTest : public ::testing::Test {
protected:
    RecordingLog log;
    engine::World world{Services{.log = &log}};
    engine::InputState& in = world.inputState();
    InputFeed feed{world, nullptr};

    // The window is 1000 wide and 500 high, so a touch at the fractions 0.1, 0.2 lands at x 100
    // and y 500 - 100 = 400.
    void SetUp() override { feed.beforeFrame(1000, 500); }

    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        feed.handle(e);
    }
    void mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        feed.handle(e);
    }
    void mouseMotion(int x, int y, int dx, int dy, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        feed.handle(e);
    }
    void frame() { world.step(); }
};

TEST_F(InputFeedTest, TouchScreenFingersTakeTheLowestFreeNumberAndCountFromTheBottomLeft) {
    finger(SDL_FINGERDOWN, 901, 0.1f, 0.2f);
    finger(SDL_FINGERDOWN, 902, 0.5f, 0.5f);
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touch(0).fingerId, 0);
    EXPECT_EQ(in.touch(1).fingerId, 1);
    EXPECT_EQ(in.touch(0).position, (Vec2{100, 400}));
    frame();
    finger(SDL_FINGERUP, 901, 0.1f, 0.2f);
    // A lifted finger is still listed, as Ended, until a step; after this one number 0 is free
    // again.
    frame();
    finger(SDL_FINGERDOWN, 903, 0.9f, 0.9f);
    // touch(i) goes by place in the list, not by finger number: 902, still down, is at 0 with
    // number 1, and the new finger is at 1 with number 0.
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touch(1).fingerId, 0);  // the number the first finger gave back
    finger(SDL_FINGERMOTION, 902, 0.6f, 0.5f);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.touch(0).deltaPosition, (Vec2{100, 0}));
}

TEST_F(InputFeedTest, MouseEventsMadeUpFromTouchesAreIgnoredSoOneFingerIsNeverTwo) {
    finger(SDL_FINGERDOWN, 901, 0.5f, 0.5f);
    // SDL_TOUCH_MOUSEID is how SDL marks mouse events it makes from touches. Taken for a real
    // mouse, this press would hold pointer button 0 and the motion would move the mouse axes.
    mouseButton(SDL_MOUSEBUTTONDOWN, 500, 250, SDL_TOUCH_MOUSEID);
    mouseMotion(600, 250, 100, 0, SDL_TOUCH_MOUSEID);
    EXPECT_EQ(in.touchCount(), 1);
    EXPECT_FALSE(in.pointerHeld(0));
    EXPECT_EQ(in.axisRaw(axes::kMouseX), 0);
}

TEST_F(InputFeedTest, TheMouseIsFingerZeroUntilATouchScreenIsUsed) {
    mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).position, (Vec2{100, 400}));
    EXPECT_TRUE(in.pointerHeld(0));
    frame();
    mouseMotion(130, 100, 30, 0);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
    mouseButton(SDL_MOUSEBUTTONUP, 130, 100);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    frame();
    // The right button is a pointer button, never a finger.
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT);
    EXPECT_TRUE(in.pointerHeld(1));
    EXPECT_EQ(in.touchCount(), 0);
    frame();
    finger(SDL_FINGERDOWN, 901, 0.5f, 0.5f);
    finger(SDL_FINGERUP, 901, 0.5f, 0.5f);
    frame();
    // By now the tap, pressed and lifted with no step between, has left the list, so the count of
    // 0 below speaks for the mouse alone: it is still a pointer but no longer a finger.
    frame();
    mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100);
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_TRUE(in.pointerHeld(0));
}

TEST_F(InputFeedTest, MouseMovementIsTheMouseAxesForOneFrameWithUpPositive) {
    mouseMotion(110, 95, 10, -5);
    mouseMotion(130, 95, 20, 0);
    // Motion adds up within a frame at 0.1 per pixel: 10 + 20 across is 3.0. SDL counts y
    // downwards, so -5 becomes +0.5 and a pointer at y 95 is at 405.
    EXPECT_FLOAT_EQ(in.axisRaw(axes::kMouseX), 3.0f);
    EXPECT_FLOAT_EQ(in.axisRaw(axes::kMouseY), 0.5f);
    EXPECT_EQ(in.pointerPosition(), (Vec2{130, 405}));
    frame();
    EXPECT_EQ(in.axisRaw(axes::kMouseX), 0);
}

TEST_F(InputFeedTest, ControllerSticksAreTheJoystickAxesWithUpPositiveAndADeadZone) {
    struct Case {
        Uint8 axis;
        Sint16 value;
        std::string_view name;
        float expected;
    };
    // -32768 / 32767 is slightly over 1, more than EXPECT_FLOAT_EQ lets pass, so the value has to
    // be capped. The dead zone swallows 1500 (0.05) but does not stretch what lies beyond it:
    // -16384 comes out as the plain ratio.
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, axes::kJoystickLookX, 1},
        {SDL_CONTROLLER_AXIS_RIGHTY, -32768, axes::kJoystickLookY, 1},
        {SDL_CONTROLLER_AXIS_LEFTX, -16384, axes::kJoystickMoveX, -16384 / 32767.0f},
        {SDL_CONTROLLER_AXIS_LEFTY, 1500, axes::kJoystickMoveY, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = c.axis;
        e.caxis.value = c.value;
        feed.handle(e);
        EXPECT_FLOAT_EQ(in.axis(c.name), c.expected);
    }
}

TEST_F(InputFeedTest, OnATouchScreenTheMouseLookViewGetsALookStickWhoseFingerIsNoTouch) {
    engine::SceneObject& cam = world.createObject("FreeLook");
    world.addComponent<engine::CameraComponent>(cam);
    auto& look = world.addComponent<SmoothMouseLook>(cam);
    world.awaken({&cam});
    feed.beforeFrame(1000, 500);
    EXPECT_FALSE(feed.stickShown());  // no touch screen used yet
    finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f);
    finger(SDL_FINGERUP, 1, 0.1f, 0.1f);
    // Whether the stick is shown is settled in this call: it needs a touch screen used before and
    // an active SmoothMouseLook.
    feed.beforeFrame(1000, 500);
    ASSERT_TRUE(feed.stickShown());
    frame();
    frame();

    // SDL's touch coordinates are fractions of the window from its top-left corner.
    const Vec2 c = feed.stickCentre();
    const float r = feed.stickRadius();
    // Undoes the feed's own conversion, from pixels counted from the bottom to fractions counted
    // from the top.
    auto fraction = [](Vec2 px) { return Vec2{px.x / 1000, 1 - px.y / 500}; };
    const Vec2 down = fraction(c + Vec2{r / 2, 0});
    finger(SDL_FINGERDOWN, 7, down.x, down.y);
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_NEAR(in.axis(axes::kJoystickLookX), 0.5f, 1e-3f);
    // Three radii above the centre the finger still belongs to the stick, because it went down
    // there, and the reading is capped at full deflection.
    const Vec2 far = fraction(c + Vec2{0, 3 * r});
    finger(SDL_FINGERMOTION, 7, far.x, far.y);
    EXPECT_NEAR(in.axis(axes::kJoystickLookX), 0, 1e-3f);
    EXPECT_NEAR(in.axis(axes::kJoystickLookY), 1, 1e-3f);  // held at the rim
    finger(SDL_FINGERUP, 7, far.x, far.y);
    EXPECT_EQ(in.axis(axes::kJoystickLookY), 0);

    // Off the stick a finger is a touch of the game; without the mouse-look view there is no stick.
    finger(SDL_FINGERDOWN, 8, 0.2f, 0.5f);
    EXPECT_EQ(in.touchCount(), 1);
    finger(SDL_FINGERUP, 8, 0.2f, 0.5f);
    look.gameObject().SetActive(false);
    feed.beforeFrame(1000, 500);
    EXPECT_FALSE(feed.stickShown());
    finger(SDL_FINGERDOWN, 9, down.x, down.y);
    // Two touches: finger 8, lifted but still listed because no step has run since, and finger 9,
    // which lands where the stick was and is now a plain touch.
    EXPECT_EQ(in.touchCount(), 2);
}

TEST_F(InputFeedTest, LosingFocusLetsEverythingGo) {
    finger(SDL_FINGERDOWN, 901, 0.5f, 0.5f);
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, 0, SDL_BUTTON_RIGHT);
    frame();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    feed.handle(e);
    // The touch ends as Canceled rather than Ended, which tells it from a real lift, and stays
    // listed until the step.
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Canceled);
    frame();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_FALSE(in.pointerHeld(1));
    // The finger's later lift is of a touch the game no longer has.
    finger(SDL_FINGERUP, 901, 0.5f, 0.5f);
    EXPECT_EQ(in.touchCount(), 0);
}

TEST_F(InputFeedTest, TheScreenTakesTheDrawablesSize) {
    EXPECT_EQ(world.screenState().width(), 1000);
    EXPECT_EQ(world.screenState().height(), 500);
}

}  // namespace
}  // namespace br::app::window
