/*
 * Runs shipped levels through GamePause and checks that a pause freezes game time and the level's
 * clock, and that resuming or leaving the level sets time going again. Two playthroughs, one with
 * a pause in the middle, are compared value for value; the other tests cover repeated pauses, the
 * two ways out to another scene and the clock after a restart. The tests step the world by counted
 * frames, 60 to a second of game time.
 */
#include "session/game_pause.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "window_shipped_game.h"

namespace br::app::window::test {
namespace {

constexpr int kGameScene = kShippedGameScene;

struct Played {
    std::string clock;
    float gameTime = 0;
};

// 30 frames of play, then (when asked) 600 frames paused, then 300 frames of play again. The game
// keeps process-wide values, so one level is played at a time.
Played playLevel(bool withPause, std::vector<bool>* soundsHeld = nullptr) {
    // Declared before the pause, so the world is still alive when the GamePause working on it is
    // destroyed. The level ends with this function, before the next one is built.
    const auto game = ShippedGame::levelInPlay();
    ShippedGame& level = *game;
    GamePause pause(level.world(), [&](bool held) {
        if (soundsHeld) soundsHeld->push_back(held);
    });
    level.world().runFrames(30);
    if (withPause) {
        pause.pause();
        const std::string clockAtPause = level.text("Canvas/HUD/Time");
        const float timeAtPause = level.world().sinceStart();
        // Ten seconds of real frames: the level's clock and game time stay where they were.
        level.world().runFrames(600);
        EXPECT_EQ(level.text("Canvas/HUD/Time"), clockAtPause);
        EXPECT_EQ(level.world().sinceStart(), timeAtPause);
        EXPECT_EQ(level.world().timeScale(), 0);
        pause.resume();
        EXPECT_EQ(level.world().timeScale(), 1);
    }
    level.world().runFrames(300);
    return {level.text("Canvas/HUD/Time"), level.world().sinceStart()};
}

TEST(WindowPause, APausedLevelStandsStillAndResumesFrameForFrameAsIfNeverPaused) {
    const Played reference = playLevel(false);
    std::vector<bool> soundsHeld;
    const Played paused = playLevel(true, &soundsHeld);
    // Exact equality needs the 600 paused frames to add nothing: both runs then sum the same 330
    // steps. At 60 frames a second that is 5.5 s, so 240 falls to 234.5, shown as 234.
    EXPECT_EQ(paused.gameTime, reference.gameTime);
    EXPECT_EQ(paused.clock, reference.clock);
    EXPECT_EQ(reference.clock, "234") << "the clock ran 5.5 s of play from 240";
    EXPECT_EQ(soundsHeld, (std::vector<bool>{true, false}));
}

TEST(WindowPause, PausingTwiceStillResumesToTheScaleThePlayHad) {
    const auto game = ShippedGame::levelInPlay();
    ShippedGame& level = *game;
    GamePause pause(level.world(), nullptr);
    level.world().setTimeScale(0.5f);
    pause.pause();
    pause.toggle();
    pause.toggle();
    // The two toggles have resumed and paused again, so this call finds the game already paused.
    // Were it to record the current scale, it would store 0 and resume would leave the world
    // standing still.
    pause.pause();
    EXPECT_TRUE(pause.paused());
    pause.resume();
    EXPECT_FALSE(pause.paused());
    EXPECT_EQ(level.world().timeScale(), 0.5f);
}

struct LeaveCase {
    const char* name;
    void (GamePause::*leave)();
    int expectedScene;
};

class WindowPauseLeaving : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(WindowPauseLeaving, PutsTheTimeScaleBackToOneSoTheNextSceneRuns) {
    const auto game = ShippedGame::levelInPlay();
    ShippedGame& level = *game;
    std::vector<bool> soundsHeld;
    GamePause pause(level.world(), [&](bool held) { soundsHeld.push_back(held); });
    level.world().runFrames(10);
    pause.pause();
    (pause.*GetParam().leave)();
    EXPECT_FALSE(pause.paused());
    level.world().runFrames(1);
    EXPECT_EQ(level.world().activeSceneBuildIndex(), GetParam().expectedScene);
    EXPECT_EQ(level.world().timeScale(), 1);
    // Leaving has to release the sounds exactly once; a missing or repeated call would make the
    // list differ.
    EXPECT_EQ(soundsHeld, (std::vector<bool>{true, false}));
    // Game time moves in the scene loaded, so its waits and loading screens end.
    const float before = level.world().sinceStart();
    level.world().runFrames(60);
    EXPECT_FLOAT_EQ(level.world().sinceStart() - before, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(FromThePausePanel, WindowPauseLeaving,
                         ::testing::Values(LeaveCase{"Restart", &GamePause::restartLevel, kGameScene},
                                           LeaveCase{"QuitToMenu", &GamePause::quitToMenu, GamePause::kMenuBuildIndex}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowPause, ARestartedLevelStartsItsClockAfresh) {
    const auto game = ShippedGame::levelInPlay();
    ShippedGame& level = *game;
    GamePause pause(level.world(), nullptr);
    level.world().runFrames(600);
    const std::string clockBefore = level.text("Canvas/HUD/Time");
    pause.pause();
    pause.restartLevel();
    level.world().runFrames(1);
    level.click("Canvas/Panels/Start/Play");
    level.click("Canvas/Panels/Vehicles/SelectOrBuy");
    level.world().runFrames(2);
    EXPECT_EQ(level.text("Canvas/HUD/Time"), "240");
    // Shows that the clock had moved before the restart, since one that never ran would also read
    // 240 above.
    EXPECT_NE(clockBefore, "240");
}

}  // namespace
}  // namespace br::app::window::test
