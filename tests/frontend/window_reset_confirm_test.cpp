// The full reset cannot be undone, so in the window a press on a button bound to it asks first, No
// in focus: No changes no saved key, Yes runs the reset as the button would have. The failed panel
// says why the level failed.
#include <SDL.h>

#include "game_common/prefs_keys.h"
#include "input_fixture.h"

namespace br::app::window::test {
namespace {

const std::filesystem::path kShippedContent = std::filesystem::path(BR_SOURCE_DIR) / "content";
constexpr int kGameScene = 1;

class WindowResetConfirm : public InputFixture {
protected:
    void SetUp() override {
        load(kGameScene, true, kShippedContent);
        frame();
        session().prefs().SetInt("TotalCoins", 750);
        session().prefs().SetInt("Level", 2);
        session().prefs().SetInt("Buy1", 1);
        object("Canvas/LevelFail").SetActive(true);
        frame();
    }
    void clickOn(std::string_view path) {
        const ScreenRect r = shownRect(path);
        click(r.x + r.w / 2, r.y + r.h / 2);
        frame();
        frame();
    }
    bool progressKept() {
        IPreferences& p = session().prefs();
        return p.GetInt("TotalCoins") == 750 && p.GetInt("Level") == 2 && p.GetInt("Buy1") == 1;
    }
};

TEST_F(WindowResetConfirm, AClickOnResetAsksAndNoChangesNoKey) {
    clickOn("Canvas/LevelFail/Reset");
    EXPECT_TRUE(router().pause().paused()) << "play waits for the answer";
    EXPECT_TRUE(router().pause().panel().asking());
    EXPECT_TRUE(progressKept()) << "nothing is erased before the answer";

    tap(SDLK_ESCAPE);  // No, as Escape or B answers it
    frame();
    frame();
    EXPECT_FALSE(router().pause().paused());
    EXPECT_FALSE(router().pause().panel().asking());
    EXPECT_TRUE(progressKept());
    EXPECT_TRUE(object("Canvas/LevelFail").activeSelf()) << "the level was not reloaded";
}

TEST_F(WindowResetConfirm, YesRunsTheResetAsTheButtonDoes) {
    clickOn("Canvas/LevelFail/Reset");
    ASSERT_TRUE(router().pause().panel().asking());
    router().pause().panel().answer(true);
    EXPECT_FALSE(router().pause().paused());
    frame();
    frame();
    EXPECT_EQ(session().prefs().GetInt("TotalCoins"), 0);
    EXPECT_EQ(session().prefs().GetInt("Level"), 0);
    EXPECT_EQ(session().prefs().GetInt("Buy1"), 0);
}

TEST_F(WindowResetConfirm, EnterOnAFocusedResetAsksToo) {
    while (outlined() != "Reset") tap(SDLK_TAB);
    tap(SDLK_RETURN);
    frame();
    EXPECT_TRUE(router().pause().panel().asking());
    EXPECT_TRUE(progressKept());
}

TEST_F(WindowResetConfirm, OtherButtonsOfThePanelAreNotAskedAbout) {
    clickOn("Canvas/LevelFail/Restart");
    EXPECT_FALSE(router().pause().panel().asking());
}

}  // namespace
}  // namespace br::app::window::test
