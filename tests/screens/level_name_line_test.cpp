// The HUD's level-name line shows the title of the level the game manager points at, follows the
// index through completion and its wrap, and stays empty, without a fault, where there is no title.
#include <gtest/gtest.h>

#include "progress/game_scene_fixture.h"

namespace br::test {
namespace {

class LevelNameHud : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        options.titles = {"Market Square", "Station Road", "Harbour Loop"};
    }
};

TEST_F(LevelNameHud, ShowsTheTitleOfTheStoredLevelBesideItsUnchangedNumber) {
    struct Case {
        int stored, completed;
        const char* name;
        const char* number;
    };
    for (const Case c : {Case{0, 0, "Market Square", "Level 1"}, Case{2, 0, "Harbour Loop", "Level 1"},
                         Case{1, 13, "Station Road", "Level 14"}}) {
        SCOPED_TRACE(c.name);
        prefs.SetInt("Level", c.stored);
        prefs.SetInt("LevelContinue", c.completed);
        relaunch();
        hud().Retry();  // straight into play, the HUD shown
        frames(1);
        EXPECT_TRUE(shown("Canvas/HUD/LevelName"));
        EXPECT_EQ(text("Canvas/HUD/LevelName"), c.name);
        EXPECT_EQ(text("Canvas/HUD/Level"), c.number);
    }
}

TEST_F(LevelNameHud, FollowsTheLevelIndexPastTheLastLevelBackToTheFirst) {
    prefs.SetInt("Level", 1);
    start();
    const char* expected[] = {"Station Road", "Harbour Loop", "Market Square", "Station Road"};
    for (const char* name : expected) {
        hud().Retry();
        frames(1);
        EXPECT_EQ(text("Canvas/HUD/LevelName"), name);
        gm().LeveComplete();
        seconds(5);
        hud().RetryBtn();  // reloads the scene on the advanced level
        frames(1);
    }
}

TEST_F(LevelNameHud, IsEmptyForALevelWithoutATitleOrAnIndexOutsideTheList) {
    options.titles = {"Market Square"};  // Level1 and Level2 have none
    for (const int stored : {1, 7}) {
        SCOPED_TRACE(stored);
        prefs.SetInt("Level", stored);
        relaunch();
        // The HUD shown without a level started: an index of 7 has no level to start.
        object("Canvas/HUD").SetActive(true);
        frames(2);
        EXPECT_EQ(text("Canvas/HUD/LevelName"), "");
    }
}

}  // namespace
}  // namespace br::test
