// A desktop HUD: while the keys or a pad drive, the on-screen driving buttons are neither drawn nor
// reached by the pointer, though the keys still press them; the first click on the game brings them
// back. A line tells the driving keys as they are bound.
#include <SDL.h>

#include "frontend/keys_line.h"
#include "input_fixture.h"

namespace br::app::window::test {
namespace {

class WindowDesktopHud : public InputFixture {
protected:
    bool onScreen(std::string_view path) {
        try {
            shownRect(path);
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }
};

TEST_F(WindowDesktopHud, TheTouchButtonsHideOnADrivingKeyAndShowAgainOnAClick) {
    load(kDrivingScene);
    ASSERT_TRUE(onScreen("Canvas/Controls/Throttle"));
    const ScreenRect throttle = shownRect("Canvas/Controls/Throttle");

    key(SDL_KEYDOWN, SDLK_UP, SDL_SCANCODE_UP);
    hold(SDL_SCANCODE_UP, true);
    frame();
    for (const char* name : {"Throttle", "Brake", "Left", "Right", "HandBrake"})
        EXPECT_FALSE(onScreen(std::string("Canvas/Controls/") + name)) << name;
    EXPECT_TRUE(object("Canvas/Controls").activeSelf()) << "the controls stay active";
    EXPECT_TRUE(button("Canvas/Controls/Throttle").pressed()) << "the key presses the hidden button";

    key(SDL_KEYUP, SDLK_UP, SDL_SCANCODE_UP);
    hold(SDL_SCANCODE_UP, false);
    frame();
    // A click where the hidden button was brings the buttons back without pressing it.
    mouse(SDL_MOUSEBUTTONDOWN, throttle.x + throttle.w / 2, throttle.y + throttle.h / 2);
    frame();
    EXPECT_FALSE(button("Canvas/Controls/Throttle").pressed());
    mouse(SDL_MOUSEBUTTONUP, throttle.x + throttle.w / 2, throttle.y + throttle.h / 2);
    frame();
    EXPECT_TRUE(onScreen("Canvas/Controls/Throttle"));

    // Shown, the next click presses it as before.
    mouse(SDL_MOUSEBUTTONDOWN, throttle.x + throttle.w / 2, throttle.y + throttle.h / 2);
    frame();
    EXPECT_TRUE(button("Canvas/Controls/Throttle").pressed());
}

TEST_F(WindowDesktopHud, AKeyThatDrivesNothingLeavesTheButtonsShown) {
    load(kDrivingScene);
    key(SDL_KEYDOWN, SDLK_q, SDL_SCANCODE_Q);
    frame();
    EXPECT_TRUE(onScreen("Canvas/Controls/Throttle"));
}

TEST_F(WindowDesktopHud, TheFirstLevelStartTellsTheKeysAsBoundAndLaterStartsDoNot) {
    load(1, true, std::filesystem::path(BR_SOURCE_DIR) / "content");
    auto line = [this] { return object("Canvas/HUD/KeysLine").GetComponent<engine::TextLabel>()->text(); };
    auto startLevel = [this] {
        frame();
        button("Canvas/Panels/Start/Play").click();
        button("Canvas/Panels/Vehicles/SelectOrBuy").click();
        frame();
        button("Canvas/Instructions1/Close").click();
        frame();
        router().tellKeys();
    };
    startLevel();
    EXPECT_EQ(line(), "Keys: Up/W go   Down/S brake   Left/A, Right/D steer   Space hand brake");
    keys_.bind(DrivingAction::Brake, 1, SDL_SCANCODE_K);
    router().tellKeys();
    EXPECT_EQ(line(), "Keys: Up/W go   Down/K brake   Left/A, Right/D steer   Space hand brake")
        << "follows a rebinding";

    world().LoadScene(1);  // a restart: the next start of play in this run
    frame();
    startLevel();
    EXPECT_EQ(line(), "");
}

TEST(DrivingKeysLine, TellsTheKeysAsTheyAreBound) {
    ControlBindings keys = ControlBindings::defaults();
    EXPECT_EQ(drivingKeysLine(keys), "Keys: Up/W go   Down/S brake   Left/A, Right/D steer   Space hand brake");
    keys.bind(DrivingAction::Throttle, 1, SDL_SCANCODE_I);
    keys.bind(DrivingAction::Handbrake, 0, 0);
    EXPECT_EQ(drivingKeysLine(keys), "Keys: Up/I go   Down/S brake   Left/A, Right/D steer");
}

}  // namespace
}  // namespace br::app::window::test
