/*
 * Checks what finishing a level does to the saved progress, the money labels, the log and the
 * visible objects, and when. Each test seeds the preferences, brings the scene into play, calls
 * LeveComplete() and steps frames, 60 to the second: the reward falls due after 2 s and the panel
 * 3 s later. The static running count is compared with its stored key because it stays behind that
 * key until the next scene loads.
 */
#include <gtest/gtest.h>

#include <utility>

#include "game_scene_fixture.h"

namespace br::test {
namespace {

class LevelCompletion : public GameSceneTest {
protected:
    // Into play on the stored level, with some coins and completed levels saved.
    void startPlaying(int level, int levels = 3) {
        // Options and keys are set before start() so that the scene comes up with them. The 50
        // coins and the count of 6 are the baselines of the later checks: one reward of 200 gives
        // 250, one finish gives 7.
        options.levels = levels;
        prefs.SetInt("Level", level);
        prefs.SetInt("LevelContinue", 6);
        prefs.SetInt("TotalCoins", 50);
        start();
        playFromShowroom();
        frames(1);
    }
};

TEST_F(LevelCompletion, RewardsTwoSecondsAfterTheFinishAndShowsThePanelThreeSecondsLater) {
    startPlaying(1);
    const std::size_t from = log.lines().size();
    gm().LeveComplete();
    EXPECT_TRUE(gm().isComplete);  // at once, inside the call
    EXPECT_TRUE(gm().levelComplete);

    frames(119);
    EXPECT_FALSE(shown("Effects/Victory"));
    EXPECT_FALSE(shown("Canvas/Overlay"));
    EXPECT_EQ(prefs.GetInt("Level"), 1);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), 50);

    frames(1);  // exactly 2 s
    EXPECT_TRUE(shown("Effects/Victory"));
    EXPECT_TRUE(shown("Canvas/Overlay"));
    EXPECT_EQ(prefs.GetInt("LevelContinue"), 7);
    EXPECT_EQ(prefs.GetInt("Level"), 2);
    EXPECT_EQ(GameManager::LevelNumber, 2);
    EXPECT_EQ(GameManager::LevelNumberContinue, 6);  // only the stored key counts up
    EXPECT_EQ(prefs.GetInt("TotalCoins"), 250);
    EXPECT_EQ(text("Canvas/HUD/Money"), "250");
    EXPECT_EQ(text("Canvas/Money2"), "250");
    EXPECT_EQ(gameLinesSince(from), (std::vector<std::string>{"1 in levels", "2 in levels"}));
    EXPECT_FALSE(shown("Canvas/CompletePanel"));

    // Dropping earlier pulses leaves only those of the 3 s that end with the panel to be counted.
    haptics.clear();
    frames(179);
    EXPECT_FALSE(shown("Canvas/CompletePanel"));
    frames(1);  // 3 s more
    EXPECT_FALSE(shown("Canvas/Overlay"));
    EXPECT_TRUE(shown("Canvas/CompletePanel"));
    EXPECT_FALSE(shown("Canvas/HUD"));
    EXPECT_EQ(haptics.mediumCount(), 1);
    // The completed level stays active.
    EXPECT_TRUE(shown("Levels/Level1"));
}

TEST_F(LevelCompletion, TheLastLevelWrapsToTheFirstWhileTheCountGoesOn) {
    startPlaying(4, 5);
    gm().LeveComplete();
    seconds(2);
    EXPECT_EQ(prefs.GetInt("Level"), 0);
    EXPECT_EQ(prefs.GetInt("LevelContinue"), 7);
    EXPECT_EQ(logCount("4 in levels"), 2);  // once from the start of play, once before advancing
    EXPECT_EQ(logCount("0 in levels"), 1);
}

// The shipped game has twelve: the eleventh index leads on to the twelfth level, which wraps.
TEST_F(LevelCompletion, TwelveLevelsAdvanceToTheLastThenWrap) {
    for (const auto& [played, next] : {std::pair{10, 11}, std::pair{11, 0}}) {
        SCOPED_TRACE(played);
        startPlaying(played, 12);
        gm().LeveComplete();
        seconds(2);
        EXPECT_EQ(prefs.GetInt("Level"), next);
        EXPECT_EQ(GameManager::LevelNumber, next);
        // A relaunch shows that the new number comes back from storage and was not merely held in
        // the static.
        relaunch();
        EXPECT_EQ(GameManager::LevelNumber, next);
    }
}

TEST_F(LevelCompletion, ASecondFinishIsIgnoredByTheLatch) {
    startPlaying(0);
    gm().LeveComplete();
    gm().LeveComplete();
    frames(2);
    // This third finish arrives by name, two frames later. If each one paid, the coins would reach
    // 50 + 3 * 200 = 650.
    call(gm(), "LeveComplete");
    seconds(6);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), 250);
    EXPECT_EQ(prefs.GetInt("LevelContinue"), 7);
    EXPECT_EQ(prefs.GetInt("Level"), 1);
}

TEST_F(LevelCompletion, AReloadWithinTheTwoSecondsSavesNothing) {
    startPlaying(0);
    gm().LeveComplete();
    frames(60);
    hud().Restart();
    // With the 60 frames before the reload this makes 180, well past the 120 at which the reward
    // was due.
    frames(120);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), 50);
    EXPECT_EQ(prefs.GetInt("Level"), 0);
    EXPECT_EQ(prefs.GetInt("LevelContinue"), 6);
    EXPECT_FALSE(gm().isComplete);  // the new scene's manager
}

TEST_F(LevelCompletion, TheNextSceneStartsTheAdvancedLevel) {
    startPlaying(1);
    gm().LeveComplete();
    seconds(5);
    hud().RetryBtn();
    frames(1);
    EXPECT_EQ(GameManager::LevelNumber, 2);
    EXPECT_EQ(GameManager::LevelNumberContinue, 7);
    EXPECT_TRUE(shown("Levels/Level2"));
    EXPECT_FALSE(shown("Levels/Level1"));
    // The label shows the running count plus one, 7 + 1, while the level object is picked by the
    // wrapped index 2.
    EXPECT_EQ(text("Canvas/HUD/Level"), "Level 8");
}

}  // namespace
}  // namespace br::test
