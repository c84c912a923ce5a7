// The keyboard's and the pad's focus on the fixture's menu: Play on top, Shop and Garage side by
// side under it, a locked button, one covered by a picture, one inactive, the Volume slider and a
// Back button in the bottom-left corner.
#include "input_fixture.h"

namespace br::app::window::test {
namespace {

class FocusRingTest : public InputFixture {
protected:
    void SetUp() override { load(kMenuScene); }
    // Joins the names whose marker object under Clicked is active, in the order of this list and
    // not of the clicks. Locked, Covered and Gone are in it so that a press reaching one of them
    // by mistake shows up in the result.
    std::string clickedButtons() {
        std::string out;
        for (const char* name : {"Play", "Shop", "Garage", "Locked", "Covered", "Gone", "Back"})
            if (clicked(name)) {
                if (!out.empty()) out += ' ';
                out += name;
            }
        return out;
    }
    float volume() { return object("Canvas/Volume").GetComponent<engine::SliderWidget>()->value(); }
};

TEST_F(FocusRingTest, TabWalksEveryShownInteractableControlInReadingOrderAndWrapsRound) {
    EXPECT_EQ(outlined(), "") << "no outline until the keys are used";
    std::vector<std::string> forward;
    // Five controls can take the focus, so the sixth Tab shows the wrap. Locked, Covered and Gone
    // must not turn up in between.
    for (int i = 0; i < 6; ++i) {
        tap(SDLK_TAB);
        forward.push_back(outlined());
    }
    EXPECT_EQ(forward, (std::vector<std::string>{"Play", "Shop", "Garage", "Volume", "Back", "Play"}));
}

TEST_F(FocusRingTest, ShiftTabWalksBackFromTheLast) {
    std::vector<std::string> back;
    for (int i = 0; i < 6; ++i) {
        // With no focus yet, the first step back lands on the last control; the sixth comes round
        // to it again.
        tap(SDLK_TAB, KMOD_LSHIFT);
        back.push_back(outlined());
    }
    EXPECT_EQ(back, (std::vector<std::string>{"Back", "Volume", "Garage", "Shop", "Play", "Back"}));
}

TEST_F(FocusRingTest, EnterPressesTheFocusedButtonAndNothingElse) {
    struct Case {
        const char* what;
        int tabs;
        const char* clicked;
    };
    const Case cases[] = {
        {"nothing focused yet", 0, ""},
        {"the first control", 1, "Play"},
        {"the third", 3, "Garage"},
        {"a slider takes no Enter", 4, ""},
        {"past the end, round to the first", 6, "Play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new session and router, so neither the focus nor the click markers
        // carry over from the case before.
        load(kMenuScene);
        for (int i = 0; i < c.tabs; ++i) tap(SDLK_TAB);
        tap(SDLK_RETURN);
        // The press takes effect in the world's step, so the markers are read only after a frame.
        frame();
        EXPECT_EQ(clickedButtons(), c.clicked);
    }
}

TEST_F(FocusRingTest, AMouseClickHidesTheFocusAndTheNextTabStartsAgainAtTheFirst) {
    tap(SDLK_TAB);
    tap(SDLK_TAB);
    ASSERT_EQ(outlined(), "Shop");
    click(5, 5);  // on nothing
    EXPECT_EQ(outlined(), "");
    tap(SDLK_RETURN);
    frame();
    EXPECT_EQ(clickedButtons(), "") << "a hidden focus presses nothing";
    // Had the hidden focus kept its place, this Tab would go from Shop on to Garage.
    tap(SDLK_TAB);
    EXPECT_EQ(outlined(), "Play");
}

TEST_F(FocusRingTest, TheFocusLeavesAControlThatIsNoLongerShown) {
    tap(SDLK_TAB);
    tap(SDLK_TAB);
    ASSERT_EQ(outlined(), "Shop");
    object("Canvas/Shop").SetActive(false);
    // The focus goes by the controls last collected for the window, so a frame has to pass before
    // Shop is missing from them.
    frame();
    EXPECT_EQ(outlined(), "");
    tap(SDLK_RETURN);
    frame();
    EXPECT_EQ(clickedButtons(), "");
    tap(SDLK_TAB);
    EXPECT_EQ(outlined(), "Play") << "with its control gone the focus starts again";
}

TEST_F(FocusRingTest, TheDPadShowsTheFocusFirstThenMovesItAndAPressesIt) {
    router().padPress(PadPress::Down);
    EXPECT_EQ(outlined(), "Play") << "the first press shows where the focus is";
    router().padPress(PadPress::Down);
    EXPECT_EQ(outlined(), "Shop") << "of two as near, the first drawn";
    router().padPress(PadPress::Right);
    EXPECT_EQ(outlined(), "Garage");
    router().padPress(PadPress::Confirm);
    frame();
    EXPECT_EQ(clickedButtons(), "Garage");
}

TEST_F(FocusRingTest, LeftAndRightStepAFocusedSliderByATenthOfItsRange) {
    for (int i = 0; i < 4; ++i) tap(SDLK_TAB);
    ASSERT_EQ(outlined(), "Volume");
    router().padPress(PadPress::Right);
    frame();
    EXPECT_FLOAT_EQ(volume(), 0.6f);
    // Seven steps of 0.1 down from 0.6 would end at -0.1, so the last one has to be cut short at
    // 0. Left and Right change the value here and leave the focus where it is.
    for (int i = 0; i < 7; ++i) router().padPress(PadPress::Left);
    frame();
    EXPECT_FLOAT_EQ(volume(), 0.0f) << "held at its minimum";
    EXPECT_EQ(outlined(), "Volume");
}

TEST_F(FocusRingTest, BPressesTheBackButtonShownWhereverTheFocusIs) {
    // This puts the focus on Play, so a result of Back alone shows that the focused button was not
    // pressed as well.
    tap(SDLK_TAB);
    router().padPress(PadPress::Back);
    frame();
    EXPECT_EQ(clickedButtons(), "Back");
}

}  // namespace
}  // namespace br::app::window::test
