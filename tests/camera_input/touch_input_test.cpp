// Raw screen input: vertical swipes of the first finger, the touch poller's reports to the
// InputController (limit, order, canceled fingers), the input controller finding its level, the
// windowed hold movement, a drag handed to it as movement, and the pointer-driven glide over the
// ground.
#include <string>
#include <vector>

#include "camera_input/input_controller.h"
#include "camera_input/mouse_move.h"
#include "camera_input/movement_controller.h"
#include "camera_input/swipe_detection.h"
#include "camera_input/touch_drag_forwarder.h"
#include "camera_input/touch_poller.h"
#include "camera_input_fixture.h"
#include "progress/game_manager.h"
#include "progress/level_properties.h"

namespace br::test {
namespace {

// Sets fingers and a pointer on a simulated input, lets the camera-input components read them as
// frames run, then checks log lines, recorded calls or object positions. Gestures are mostly
// spread over frames, one step each, and a test puts two steps into the same frame where that
// coincidence is the point. Fixtures that hold a component wire it before awaken and run one frame
// before the test body. Some table tests build a new CameraScene per case, while the poller's
// table shares one scene and empties it between cases.
class SwipeTest : public CameraInputTest {
protected:
    SwipeDetection& swipe = add<SwipeDetection>(object("Swipe"));
    void SetUp() override {
        awaken({static_cast<engine::SceneObject*>(&swipe.gameObject())});
        frames();
    }
    // Runs a frame after each step, so that touch-down, movement and lift are seen as three
    // separate phases.
    void swipeFinger(int finger, Vec2 from, Vec2 to) {
        input.fingerDown(finger, from);
        frames();
        input.fingerMove(finger, to);
        frames();
        input.fingerUp(finger, to);
        frames();
    }
};

TEST_F(SwipeTest, OnlyNearVerticalSwipesCountWithStrictLimits) {
    // 4 : 6.9282031 is exactly 30 degrees off vertical in floats (the normalised x is 0.5).
    const float y30 = 0x1.bb67aep+2f;
    // Guards the two "exactly 30 degrees" rows: if rounding gave anything but 0.5, they would no
    // longer test that the limit itself is excluded. The row with 3.9 gives about 0.49 and so
    // counts.
    ASSERT_EQ(4 / std::sqrt(16 + y30 * y30), 0.5f);
    struct Case {
        const char* what;
        Vec2 to;  // from (0, 0)
        std::vector<std::string> logged;
        // Expected CheckSwipe after the gesture; of these cases only the down swipe clears it.
        bool armedAfter;
    };
    const Case cases[] = {
        {"straight up", {0, 200}, {"up swipe"}, true},
        {"straight down", {0, -200}, {"down swipe"}, false},
        {"a short slow nudge up", {0, 1}, {"up swipe"}, true},
        {"a tap without movement", {0, 0}, {}, true},
        {"sideways", {200, 0}, {}, true},
        {"exactly 30 degrees off up", {4, y30}, {}, true},
        {"exactly 30 degrees off down", {-4, -y30}, {}, true},
        {"just inside 30 degrees", {3.9f, y30}, {"up swipe"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own scene, because the down swipe leaves the detector disarmed and
        // would silence the up swipes after it.
        CameraScene s;
        auto& sw = s.add<SwipeDetection>(s.object("Swipe"));
        s.awaken({static_cast<engine::SceneObject*>(&sw.gameObject())});
        s.frames();
        s.input.fingerDown(0, {0, 0});
        s.frames();
        // The tap sends no move at all, so the finger lifts where it landed and the swipe has zero
        // length and no direction.
        if (!(c.to == Vec2{0, 0})) s.input.fingerMove(0, c.to);
        s.frames();
        s.input.fingerUp(0, c.to);
        s.frames();
        EXPECT_EQ(s.lines(), c.logged);
        EXPECT_EQ(sw.CheckSwipe, c.armedAfter);
    }
}

TEST_F(SwipeTest, AfterADownSwipeSwipesAreIgnoredUntilStartRunsAgain) {
    swipeFinger(0, {100, 500}, {100, 100});
    swipeFinger(0, {100, 100}, {100, 500});
    swipeFinger(0, {100, 500}, {100, 100});
    EXPECT_EQ(lines(), (std::vector<std::string>{"down swipe"}));
    // Start is called by hand to arm the same detector again; the up swipe that was ignored before
    // is now logged.
    swipe.Start();
    swipeFinger(0, {100, 100}, {100, 500});
    EXPECT_EQ(lines(), (std::vector<std::string>{"down swipe", "up swipe"}));
}

TEST_F(SwipeTest, ASecondFingerLiftingIsNotLookedAt) {
    input.fingerDown(0, {100, 100});
    frames();
    input.fingerDown(1, {300, 100});
    frames();
    input.fingerMove(1, {300, 600});
    frames();
    // Finger 1 has travelled 500 straight up, which would log an up swipe if it were examined;
    // finger 0 is still down and stays the first touch.
    input.fingerUp(1, {300, 600});
    frames(2);
    EXPECT_TRUE(lines().empty());
}

TEST_F(SwipeTest, WhenTheFirstFingerLiftsFirstTheSecondSwipesFromTheFirstsTouchDown) {
    input.fingerDown(0, {100, 100});
    frames();
    input.fingerDown(1, {300, 500});
    frames();
    // This has to be an up swipe: a down swipe would disarm the detector, and the second finger's
    // swipe could not show in the log.
    input.fingerMove(0, {100, 300});
    frames();
    input.fingerUp(0, {100, 300});
    frames();
    EXPECT_EQ(lines(), (std::vector<std::string>{"up swipe"}));
    // The second finger is now the first touch, never seen beginning: its swipe runs from (100, 100).
    input.fingerMove(1, {120, -400});
    frames();
    input.fingerUp(1, {120, -400});
    frames();
    EXPECT_EQ(lines(), (std::vector<std::string>{"up swipe", "down swipe"}));
    // The log alone can't tell which start was used: from its own touch-down at (300, 500) the
    // second finger would also make a down swipe, with a normalised x of about -0.2. The stored
    // press point settles it.
    EXPECT_EQ(swipe.firstPress(), (Vec2{100, 100}));
}

TEST_F(SwipeTest, ACanceledFingerCompletesNoSwipe) {
    input.fingerDown(0, {100, 100});
    frames();
    input.fingerMove(0, {100, 600});
    frames();
    // The finger had already moved 500 up, enough for an up swipe had it been lifted instead of
    // canceled.
    input.fingerCancel(0);
    frames(2);
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(swipe.CheckSwipe);
}

// Writes down every report it gets, in order.
class RecordingController final : public InputController {
public:
    std::vector<std::string> calls;
    void OnTapBegan(Vec2 p) override { calls.push_back("began " + std::to_string(int(p.x))); }
    void OnTapHold(Vec2 p) override { calls.push_back("hold " + std::to_string(int(p.x))); }
    void OnTapEnd() override { calls.push_back("end"); }
};

class TouchPollerTest : public CameraInputTest {
protected:
    RecordingController& controller = add<RecordingController>(object("Input"));
    TouchPoller& poller = add<TouchPoller>(object("Touches"));
    void SetUp() override {
        // Set before awaken, so that no step of the poller runs without a controller.
        poller.inputController = Ref<InputController>(&controller);
        awaken({static_cast<engine::SceneObject*>(&controller.gameObject()),
                static_cast<engine::SceneObject*>(&poller.gameObject())});
        frames();
        controller.calls.clear();
    }
    // Runs one frame and hands over its reports, leaving the list empty, so each check sees the
    // calls of a single frame.
    std::vector<std::string> frameCalls() {
        frames();
        return std::exchange(controller.calls, {});
    }
};

TEST_F(TouchPollerTest, ReportsEachPhaseInListOrder) {
    using Calls = std::vector<std::string>;
    input.fingerDown(0, {10, 0});
    input.fingerDown(1, {20, 0});
    EXPECT_EQ(frameCalls(), (Calls{"began 10", "began 20"}));
    input.fingerMove(1, {25, 0});
    EXPECT_EQ(frameCalls(), (Calls{"hold 10", "hold 25"}));  // stationary and moved alike
    input.fingerUp(0, {10, 0});
    EXPECT_EQ(frameCalls(), (Calls{"end", "hold 25"}));
    // A canceled finger produces no "end", unlike a lifted one. The second empty frame shows that
    // nothing is reported late either.
    input.fingerCancel(1);
    EXPECT_EQ(frameCalls(), Calls{});
    EXPECT_EQ(frameCalls(), Calls{});
}

TEST_F(TouchPollerTest, FingersAtOrBeyondTheLimitAreNotReported) {
    using Calls = std::vector<std::string>;
    // Two things must both be below 2: the touch's place in the list and its finger number. With
    // fingers 3, 0, 1 the first entry is refused for its number, finger 0 in the second is
    // reported, and finger 1 is in the third entry, which is past the limit.
    struct Case {
        const char* what;
        std::vector<int> fingers;  // in the order they go down, at x = 10 * (finger + 1)
        Calls expected;
    };
    const Case cases[] = {
        {"a third finger", {0, 1, 2}, {"began 10", "began 20"}},
        {"a lone finger numbered 2", {2}, {}},
        {"the limit walks list entries, not fingers", {3, 0, 1}, {"began 10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int f : c.fingers) input.fingerDown(f, {10.0f * (f + 1), 0});
        EXPECT_EQ(frameCalls(), c.expected);
        // The poller is shared by all cases, so the fingers are lifted, two frames let them leave
        // the touch list, and the reports this causes are dropped before the next case.
        for (int f : c.fingers) input.fingerUp(f, {0, 0});
        frames(2);
        controller.calls.clear();
    }
}

TEST_F(TouchPollerTest, ATapWithinOneFrameStillBeginsAndEnds) {
    input.fingerDown(0, {10, 0});
    input.fingerUp(0, {10, 0});
    // Down and up were set before the same frame, yet the end arrives one frame later, so a
    // controller still gets a began before its end.
    EXPECT_EQ(frameCalls(), std::vector<std::string>{"began 10"});
    EXPECT_EQ(frameCalls(), std::vector<std::string>{"end"});
}

TEST_F(CameraInputTest, ATouchPollerWithoutAnInputControllerForwardsNothingAndSaysSoOnce) {
    auto& poller = object("Touches");
    add<TouchPoller>(poller);
    awaken({&poller});
    input.fingerDown(0, {1, 1});
    // The finger stays down for all five frames, so a report made per frame or per touch would be
    // counted more than once.
    frames(5);
    EXPECT_EQ(diagnostics().size(), 1u);
}

class InputControllerTest : public CameraInputTest {
protected:
    // LevelNumber is static and outlives the scene, so it is put back to 0 for the tests that
    // follow.
    void TearDown() override { GameManager::LevelNumber = 0; }
};

TEST_F(InputControllerTest, FindsTheCurrentLevelOrSaysTheIndexIsOutOfRange) {
    // With two levels, 1 is a valid index and means Level2, 5 lies past the end and -1 before the
    // start.
    for (const int level : {1, 5, -1}) {
        SCOPED_TRACE(level);
        CameraScene s;
        auto& managerObject = s.object("GameManager");
        auto& manager = s.add<GameManager>(managerObject);
        std::vector<LevelProperties*> levels;
        for (const char* name : {"Level1", "Level2"}) {
            auto& l = s.add<LevelProperties>(s.object(name, {}, &managerObject));
            levels.push_back(&l);
            manager.levels.push_back(Ref<LevelProperties>(&l));
            l.gameObject().SetActive(false);
        }
        auto& controller = s.add<InputController>(s.object("Input"));
        s.awaken({&managerObject, static_cast<engine::SceneObject*>(&controller.gameObject())});
        // Set after awaken and before the first frame: for level 1 the test passes only if the
        // controller looks the number up in that frame and not while awakening.
        GameManager::LevelNumber = level;
        s.log.clear();
        s.frames();
        if (level == 1) {
            EXPECT_EQ(controller.levelProperties(), levels[1]);
        } else {
            EXPECT_EQ(controller.levelProperties(), nullptr);
            std::size_t said = 0;
            // Counts only lines that begin with this controller's name, so diagnostics from other
            // components don't affect the result.
            for (const auto& line : s.diagnostics()) said += line.starts_with("InputController on Input:");
            EXPECT_EQ(said, 1u);
        }
    }
}

using MovementControllerTest = CameraInputTest;

TEST_F(MovementControllerTest, MovesByTheHeldPositionInsideItsWindowAndPullsStraysToTheEdge) {
    struct Case {
        const char* what;
        Vec3 start;
        Vec2 pos;
        bool actionRequired;
        Vec3 expected;
    };
    const Case cases[] = {
        {"inside", {0, 1.3f, 5}, {1, 2}, true, {0.04f, 1.22f, 5}},
        {"pushed past the right edge", {0.09f, 1.3f, 5}, {1, 0}, true, {0.1f, 1.3f, 5}},
        {"on the corner, bounds inclusive", {0.1f, 1.6f, 5}, {-1, -1}, true, {0.06f, 1.6f, 5}},
        {"outside above right: pulled in, not moved", {1, 3, 5}, {1, 1}, true, {0.1f, 1.6f, 5}},
        {"outside below left: pulled in, not moved", {-1, 0, 5}, {1, 1}, true, {-0.25f, 1.1f, 5}},
        {"switched off, outside", {1, 3, 5}, {1, 1}, false, {1, 3, 5}},
        {"switched off, inside", {0, 1.3f, 5}, {1, 2}, false, {0, 1.3f, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraScene s;
        auto& o = s.object("Tool", c.start);
        auto& mover = s.add<MovementController>(o);
        mover.actionRequired = c.actionRequired;
        s.awaken({&o});
        // Called directly with no frame after it, so the move has to happen inside the call.
        mover.OnTapHold(c.pos);
        const Vec3 p = o.transform().position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
        EXPECT_EQ(p.z, c.expected.z);
    }
}

class TouchDragForwarderTest : public CameraInputTest {
protected:
    engine::SceneObject& knob = object("Knob", {0, 1.3f, 5});
    MovementController& mover = add<MovementController>(knob);
    TouchDragForwarder& forwarder = add<TouchDragForwarder>(object("Drag"));
    void SetUp() override {
        mover.actionRequired = true;
        forwarder.movementController = Ref<MovementController>(&mover);
        awaken({&knob, static_cast<engine::SceneObject*>(&forwarder.gameObject())});
        frames();
    }
    void expectKnobAt(float x, float y) {
        const Vec3 p = knob.transform().position();
        EXPECT_NEAR(p.x, x, 1e-5f);
        EXPECT_NEAR(p.y, y, 1e-5f);
        EXPECT_EQ(p.z, 5);
    }
};

// Positions of hundreds of pixels would pin the knob to a corner on the first hold; the movement
// since the last frame slides it, and a resting finger leaves it where it is.
TEST_F(TouchDragForwarderTest, HandsTheFingersMovementNotItsPosition) {
    input.fingerDown(0, {600, 400});
    frames();
    expectKnobAt(0, 1.3f);
    // A movement of (2, 1) since the last frame gives x 0 + 0.04 * 2 = 0.08 and y 1.3 - 0.04 =
    // 1.26.
    input.fingerMove(0, {602, 401});
    frames();
    expectKnobAt(0.08f, 1.26f);
    // The finger rests, so its movement is zero; a forwarder that repeated the last movement would
    // push the knob on to the edge.
    frames(3);
    expectKnobAt(0.08f, 1.26f);
    // Eight more to the right would bring x to 0.08 + 0.32 = 0.4, so it stops at the window's
    // edge, 0.1.
    input.fingerMove(0, {610, 401});
    frames();
    expectKnobAt(0.1f, 1.26f);
    input.fingerUp(0, {610, 401});
    frames(2);
    expectKnobAt(0.1f, 1.26f);
}

TEST_F(TouchDragForwarderTest, FingersBeyondTheLimitAndCanceledFingersMoveNothing) {
    // Finger 2 is the sole touch but its number is at the limit. Its movement of (-100, -100), if
    // forwarded, would throw the knob into a corner.
    input.fingerDown(2, {600, 400});
    frames();
    input.fingerMove(2, {500, 300});
    frames();
    expectKnobAt(0, 1.3f);
    input.fingerUp(2, {500, 300});
    input.fingerDown(1, {600, 400});
    frames();
    // Finger 1 is within the limit, so only the cancel in the same frame keeps this movement from
    // shifting x by 0.04.
    input.fingerMove(1, {601, 400});
    input.fingerCancel(1);
    frames(2);
    expectKnobAt(0, 1.3f);
}

TEST_F(CameraInputTest, ATouchDragForwarderWithoutAMovementControllerSaysSoOnce) {
    auto& drag = object("Drag");
    add<TouchDragForwarder>(drag);
    awaken({&drag});
    input.fingerDown(0, {1, 1});
    input.fingerMove(0, {5, 5});
    frames(5);
    EXPECT_EQ(diagnostics().size(), 1u);
}

class MouseMoveTest : public CameraInputTest {
protected:
    // A camera 10 above the ground looking along +Z: the lower half of the screen sees the ground,
    // the middle row is the horizon.
    Camera& cam = camera("Main", 60, {0, 10, -10});
    engine::SceneObject& mover = object("Mover", {5, 0, 0});
    MouseMove& move = add<MouseMove>(mover);
    void SetUp() override {
        awaken({static_cast<engine::SceneObject*>(&cam.gameObject()), &mover});
        frames();
    }
};

TEST_F(MouseMoveTest, HoldingTheButtonGlidesTowardThePointUnderThePointer) {
    EXPECT_FALSE(move.isMoving);
    // Until the button is pressed the target is the mover's own position, so it has nowhere to go.
    EXPECT_EQ(move.targetPos, (Vec3{5, 0, 0}));
    // The bottom centre of the screen: 30 degrees below the view, meeting the ground 10 / tan 30 ahead.
    input.setPointerPosition({640, 0});
    input.setPointerButton(0, true);
    frames();
    // Half of the 60 degree view is 30 degrees, so the ray from height 10 lands about 17.32 ahead
    // of the camera, at z of about 7.32.
    const float ahead = 10 / std::tan(30 * 3.14159265f / 180);
    EXPECT_NEAR(move.targetPos.x, 0, 1e-3f);
    EXPECT_NEAR(move.targetPos.y, 0, 1e-4f);
    EXPECT_NEAR(move.targetPos.z, -10 + ahead, 1e-3f);
    EXPECT_TRUE(move.isMoving);
    // One frame's worth of speed, along the ground, facing the target.
    const Vec3 p = mover.transform().position();
    // Speed 10 at 60 frames a second is about 0.167 per frame; the target is picked and the first
    // step taken in the same frame.
    EXPECT_NEAR((p - Vec3{5, 0, 0}).length(), 10.0f / 60, 1e-4f);
    EXPECT_EQ(p.y, 0);
    const Vec3 f = forwardOf(mover);
    const Vec3 toTarget = move.targetPos - p;
    EXPECT_NEAR(dot(f, toTarget * (1 / toTarget.length())), 1, 1e-4f);
}

TEST_F(MouseMoveTest, APointerOverTheHorizonKeepsTheTargetAndStillArrives) {
    input.setPointerPosition({640, 0});
    input.setPointerButton(0, true);
    frames();
    const Vec3 target = move.targetPos;
    for (const float y : {360.0f, 500.0f, 719.0f}) {  // parallel to the ground, then above it
        // x is moved away from 640 as well, so a target worked out anew from this pointer would
        // differ from the stored one.
        input.setPointerPosition({100, y});
        frames();
        EXPECT_EQ(move.targetPos, target);
        EXPECT_TRUE(move.isMoving);
    }
    input.setPointerButton(0, false);
    // The whole way from (5, 0, 0) is about 8.87, or 54 frames at 10 a second, so 120 frames are
    // enough to arrive with the button released.
    frames(120);
    EXPECT_FALSE(move.isMoving);
    EXPECT_NEAR((mover.transform().position() - target).length(), 0, 1e-5f);
}

}  // namespace
}  // namespace br::test
