// The window's keys, pad and mouse routed without a window: the driving keys press the scene's
// driving buttons, and while paused only the pause keys reach the game.
#include <functional>

#include "input_fixture.h"

namespace br::app::window::test {
namespace {

// The order here is the order pressedButtons() reports in, so an expected string with two names
// must follow it, whichever button was pressed first.
const char* const kDrivingButtons[] = {"Throttle", "Brake", "Left", "Right", "HandBrake"};

class InputRouterTest : public InputFixture {
protected:
    // Asks each scene button in turn and joins the names of those pressed with single spaces. With
    // W held and the mouse down on Brake it gives "Throttle Brake"; with nothing pressed it gives
    // an empty string, which the tests compare against to show that every driving button is up.
    std::string pressedButtons() {
        std::string out;
        for (const char* name : kDrivingButtons)
            if (button(std::string("Canvas/Controls/") + name).pressed()) {
                if (!out.empty()) out += ' ';
                out += name;
            }
        return out;
    }
    // Looks the bus up on each call, so a test keeps no reference to it across a load.
    VehicleController& bus() { return *object("Bus").GetComponent<VehicleController>(); }
    bool paused() { return router().pause().paused(); }
    void padPress(PadPress press) { router().padPress(press); }
};

TEST_F(InputRouterTest, ADrivingKeyHeldPressesTheSceneButtonItIsBoundToAndLettingGoReleasesIt) {
    load(kDrivingScene);
    struct Case {
        SDL_Scancode key;
        const char* pressed;  // the driving button held while the key is
    };
    const Case cases[] = {
        {SDL_SCANCODE_UP, "Throttle"}, {SDL_SCANCODE_W, "Throttle"}, {SDL_SCANCODE_DOWN, "Brake"},
        {SDL_SCANCODE_S, "Brake"},     {SDL_SCANCODE_LEFT, "Left"},  {SDL_SCANCODE_A, "Left"},
        {SDL_SCANCODE_RIGHT, "Right"}, {SDL_SCANCODE_D, "Right"},    {SDL_SCANCODE_SPACE, "HandBrake"},
        {SDL_SCANCODE_Q, ""},  // bound to nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.key));
        hold(c.key, true);
        frame();
        EXPECT_EQ(pressedButtons(), c.pressed);
        frame();
        EXPECT_EQ(pressedButtons(), c.pressed) << "a key held stays pressed";
        // The cases share one loaded scene, so each key has to come up before the next goes down:
        // with Up still held, the Down case would read "Throttle Brake".
        hold(c.key, false);
        frame();
        EXPECT_EQ(pressedButtons(), "");
    }
}

TEST_F(InputRouterTest, TheButtonsPressedSetTheBussDriverControlsInTheSameFrame) {
    load(kDrivingScene);
    hold(SDL_SCANCODE_W, true);
    hold(SDL_SCANCODE_D, true);
    frame();
    EXPECT_EQ(bus().driverControls().throttle, 1);
    EXPECT_EQ(bus().driverControls().steer, 1);
    // The keys change over with no frame between, so the single frame below has to clear throttle
    // and steering as well as set the brake.
    hold(SDL_SCANCODE_W, false);
    hold(SDL_SCANCODE_D, false);
    hold(SDL_SCANCODE_S, true);
    frame();
    EXPECT_EQ(bus().driverControls().throttle, 0);
    EXPECT_EQ(bus().driverControls().steer, 0);
    EXPECT_EQ(bus().driverControls().brake, 1);
}

TEST_F(InputRouterTest, AReboundKeyPressesInPlaceOfTheOneItReplaced) {
    load(kDrivingScene);
    // Slot 0 of Throttle holds Up by default and W sits in slot 1, so only Up loses its button
    // here. The binding is changed after the scene has loaded and still takes effect.
    keys_.bind(DrivingAction::Throttle, 0, SDL_SCANCODE_I);
    hold(SDL_SCANCODE_UP, true);
    frame();
    EXPECT_EQ(pressedButtons(), "");
    hold(SDL_SCANCODE_UP, false);
    hold(SDL_SCANCODE_I, true);
    frame();
    EXPECT_EQ(pressedButtons(), "Throttle");
}

TEST_F(InputRouterTest, WhilePausedOnlyThePauseKeysReachTheGame) {
    load(kDrivingScene);
    // Measured before the first pause, while the driving buttons are on screen; the click below
    // lands 10 in from this corner.
    const ScreenRect brake = shownRect("Canvas/Controls/Brake");
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const Case ignored[] = {
        {"a driving key held", [&] { hold(SDL_SCANCODE_W, true); }},
        {"Tab", [&] { tap(SDLK_TAB); }},
        {"Enter", [&] { tap(SDLK_RETURN); }},
        {"a click on a driving button", [&] { mouse(SDL_MOUSEBUTTONDOWN, brake.x + 10, brake.y + 10); }},
        {"the D-pad", [&] { padPress(PadPress::Right); }},
        {"A", [&] { padPress(PadPress::Confirm); }},
    };
    for (const Case& c : ignored) {
        SCOPED_TRACE(c.what);
        // Each case pauses afresh and resumes at its end. The assertion stops the test if the
        // pause failed, since the input would then go to a running game.
        tap(SDLK_ESCAPE);
        ASSERT_TRUE(paused());
        c.act();
        frame();
        EXPECT_EQ(pressedButtons(), "");
        EXPECT_EQ(router().focus().outline(), std::nullopt);
        EXPECT_EQ(world().timeScale(), 0);
        EXPECT_TRUE(paused());
        // Undone while still paused, because a key still down when play resumes presses its button
        // again. Cases that held nothing pass through here harmlessly.
        hold(SDL_SCANCODE_W, false);
        // The release is placed outside the window so that it falls on no button.
        mouse(SDL_MOUSEBUTTONUP, -1, -1);
        // Escape steps back out of the panel, which resumes play.
        tap(SDLK_ESCAPE);
        EXPECT_FALSE(paused());
        EXPECT_EQ(world().timeScale(), 1);
    }
    // A pad's Start pauses and resumes.
    padPress(PadPress::Start);
    EXPECT_TRUE(paused());
    padPress(PadPress::Start);
    EXPECT_FALSE(paused());
}

TEST_F(InputRouterTest, PausingLetsGoOfEverythingHeldSoNothingDrivesOnWhenPlayResumes) {
    load(kDrivingScene);
    hold(SDL_SCANCODE_W, true);
    const ScreenRect brake = shownRect("Canvas/Controls/Brake");
    mouse(SDL_MOUSEBUTTONDOWN, brake.x + 10, brake.y + 10);
    frame();
    // One button is held by the key and the other by the mouse, so the pause below has both kinds
    // of press to let go of.
    EXPECT_EQ(pressedButtons(), "Throttle Brake");
    tap(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(pressedButtons(), "");
    EXPECT_EQ(bus().driverControls().throttle, 0);
    // The mouse's press went with it: coming up over the button later clicks nothing.
    EXPECT_EQ(router().pointer().held().any(), false);
    // W was never let go, so resuming presses Throttle again. The mouse press is not restored,
    // which is why the expected string has no Brake.
    tap(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(pressedButtons(), "Throttle") << "the key still held presses again once play resumes";
}

TEST_F(InputRouterTest, ALevelInProgressPausesWhenThePlayerIsAwayTheMenuAndACountedRunDoNot) {
    struct Case {
        const char* what;
        int scene;
        bool pauseOnFocusLoss;
        bool pauses;
    };
    // A pause is expected only where both conditions hold: a level is loaded and pauseOnFocusLoss
    // is true. The other two rows each take one of them away.
    const Case cases[] = {
        {"a level", kDrivingScene, true, true},
        {"the menu", kMenuScene, true, false},
        {"a counted run", kDrivingScene, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.scene, c.pauseOnFocusLoss);
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        EXPECT_EQ(paused(), c.pauses) << "the window lost focus";
        // Resumes so that the pad check starts from running play. The condition matters: Escape
        // during unpaused play opens the pause, which would spoil the counted run's second check.
        if (paused()) tap(SDLK_ESCAPE);
        padPress(PadPress::Disconnected);
        EXPECT_EQ(paused(), c.pauses) << "the driving pad went";
        EXPECT_TRUE(router().running());
    }
}

TEST_F(InputRouterTest, ClosingTheWindowAsksToQuitAndEscapeNever) {
    load(kDrivingScene);
    // The first Escape pauses and the second resumes; neither may end the run.
    tap(SDLK_ESCAPE);
    tap(SDLK_ESCAPE);
    EXPECT_TRUE(router().running());
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(router().running());
}

}  // namespace
}  // namespace br::app::window::test
