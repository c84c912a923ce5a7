// Every panel of the shipped game names its default button, and a panel that opens takes the focus
// to it: Enter (or a pad's A) answers the panel at once, and Tab goes on from there.
#include <SDL.h>

#include "input_fixture.h"

namespace br::app::window::test {
namespace {

const std::filesystem::path kShippedContent = std::filesystem::path(BR_SOURCE_DIR) / "content";
constexpr int kGameScene = 1;

class WindowPanelFocus : public InputFixture {
protected:
    void enter() {
        tap(SDLK_RETURN);
        frame();
        frame();
    }
};

TEST_F(WindowPanelFocus, EnterAnswersEachPanelOfALevelStartAndTheSeatedPanelAsItOpens) {
    load(kGameScene, true, kShippedContent);
    frame();
    EXPECT_EQ(outlined(), "Play") << "the start panel's default, not the first button in reading order";
    enter();
    EXPECT_TRUE(object("Canvas/Panels/Vehicles").activeSelf());
    EXPECT_EQ(outlined(), "SelectOrBuy");
    enter();
    EXPECT_TRUE(object("Canvas/Instructions1").activeSelf());
    EXPECT_EQ(outlined(), "Close");
    enter();
    EXPECT_FALSE(object("Canvas/Instructions1").activeSelf()) << "Enter pressed Let's go";

    // The pick-up's seated panel opens over play, as the boarding sequence opens it.
    object("Canvas/Instructions2").SetActive(true);
    frame();
    EXPECT_EQ(outlined(), "Close");
    enter();
    EXPECT_FALSE(object("Canvas/Instructions2").activeSelf()) << "Enter pressed OK";
}

TEST_F(WindowPanelFocus, TabGoesOnFromTheDefaultButtonInReadingOrder) {
    load(kGameScene, true, kShippedContent);
    frame();
    object("Canvas/LevelFail").SetActive(true);
    frame();
    EXPECT_EQ(outlined(), "Retry");
    tap(SDLK_TAB);
    EXPECT_EQ(outlined(), "Restart");
    tap(SDLK_TAB, KMOD_LSHIFT);
    tap(SDLK_TAB, KMOD_LSHIFT);
    EXPECT_NE(outlined(), "Retry") << "Shift+Tab walks back past it";
}

TEST_F(WindowPanelFocus, ADefaultButtonCoveredWhenItsPanelOpensTakesTheFocusOnceUncovered) {
    load(kGameScene, true, kShippedContent);
    frame();
    object("Canvas/CompleteOverlay").SetActive(true);  // a full-window picture drawn over the panel
    object("Canvas/LevelFail").SetActive(true);
    frame();
    EXPECT_NE(outlined(), "Retry");
    object("Canvas/CompleteOverlay").SetActive(false);
    frame();
    EXPECT_EQ(outlined(), "Retry");
}

TEST_F(WindowPanelFocus, APanelAlreadyOpenDoesNotTakeTheFocusBackFromTheMouseOrTheKeys) {
    load(kGameScene, true, kShippedContent);
    frame();
    ASSERT_EQ(outlined(), "Play");
    click(10, 10);  // the mouse hides the outline
    frame();
    EXPECT_EQ(outlined(), "");
    frame();
    EXPECT_EQ(outlined(), "") << "the open panel does not outline its default again";
}

}  // namespace
}  // namespace br::app::window::test
