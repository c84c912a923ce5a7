/*
 * Drives the shipped gameplay scene through GameSession, frame by frame, to check what GamePause
 * does to the world's time scale. LevelInPlay brings a level to the point where its clock runs,
 * and each test then attaches a GamePause to that world and compares clock text, game time, time
 * scale and the calls made to the sound callback. The GamePause refers to a world owned by the
 * level, so the level is declared first and destroyed last. Frame counts translate to seconds at
 * 60 frames per second.
 */
#include "app/window/game_pause.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game_classes.h"
#include "app/game_session.h"
#include "engine/builtin_components.h"
#include "support/temp_dir.h"

namespace br::app::window::test {
namespace {

constexpr int kGameScene = 1;

// The shipped gameplay scene with its first level started: the clock is counting down behind the
// instruction panel, as a player sees it right after Select.
class LevelInPlay {
public:
    // Classes are registered and process-wide values reset before the session exists, so nothing
    // from an earlier level leaks in. The clicks follow the order of the panels: Play first, then
    // SelectOrBuy. A failed load is reported with ADD_FAILURE because an ASSERT macro returns from
    // its function, which a constructor doesn't allow.
    LevelInPlay() {
        registerGameClasses();
        resetProcessState();
        SessionConfig config;
        config.contentDir = std::filesystem::path(BR_SOURCE_DIR) / "content";
        config.dataDir = dataDir_.path();
        session_ = std::make_unique<GameSession>(config);
        if (!session_->world().loadSceneNow(kGameScene)) ADD_FAILURE() << "the gameplay scene did not load";
        click("Canvas/Panels/Start/Play");
        click("Canvas/Panels/Vehicles/SelectOrBuy");
        world().runFrames(2);
    }
    engine::World& world() { return session_->world(); }
    // A missing object ends only this helper, not the calling test, which carries on with the
    // failure recorded.
    void click(std::string_view path) {
        engine::SceneObject* o = world().findObject(path);
        ASSERT_NE(o, nullptr) << path;
        o->GetComponent<engine::ButtonWidget>()->click();
    }
    // A missing label gives a marker text instead of a null dereference, so a comparison with an
    // expected time fails readably.
    std::string clockText() {
        engine::SceneObject* o = world().findObject("Canvas/HUD/Time");
        if (!o) return "<no clock>";
        return o->GetComponent<engine::TextLabel>()->text();
    }

private:
    // Declared before session_ so that it is destroyed after it: the session's data directory
    // outlives the session.
    br::test::TempDir dataDir_;
    std::unique_ptr<GameSession> session_;
};

struct Played {
    std::string clock;
    float gameTime = 0;
};

// 30 frames of play, then (when asked) 600 frames paused, then 300 frames of play again. The game
// keeps process-wide values, so one level is played at a time.
Played playLevel(bool withPause, std::vector<bool>* soundsHeld = nullptr) {
    LevelInPlay level;
    GamePause pause(level.world(), [&](bool held) {
        if (soundsHeld) soundsHeld->push_back(held);
    });
    level.world().runFrames(30);
    if (withPause) {
        pause.pause();
        const std::string clockAtPause = level.clockText();
        const float timeAtPause = level.world().sinceStart();
        // Ten seconds of real frames: the level's clock and game time stay where they were.
        level.world().runFrames(600);
        EXPECT_EQ(level.clockText(), clockAtPause);
        // Compared exactly, since even one tiny increment during the 600 frames would mean game
        // time had moved.
        EXPECT_EQ(level.world().sinceStart(), timeAtPause);
        EXPECT_EQ(level.world().timeScale(), 0);
        pause.resume();
        EXPECT_EQ(level.world().timeScale(), 1);
    }
    level.world().runFrames(300);
    return {level.clockText(), level.world().sinceStart()};
}

TEST(WindowPause, APausedLevelStandsStillAndResumesFrameForFrameAsIfNeverPaused) {
    // This level is destroyed when playLevel returns, before the paused run builds its own.
    const Played reference = playLevel(false);
    std::vector<bool> soundsHeld;
    const Played paused = playLevel(true, &soundsHeld);
    // Exact equality is fair because both runs play the same unpaused frames: 330 after setup, or
    // 5.5 s, which takes the clock from 240 to 234.5, shown as 234.
    EXPECT_EQ(paused.gameTime, reference.gameTime);
    EXPECT_EQ(paused.clock, reference.clock);
    EXPECT_EQ(reference.clock, "234") << "the clock ran 5.5 s of play from 240";
    EXPECT_EQ(soundsHeld, (std::vector<bool>{true, false}));
}

// The scale is 0.5 when first paused; the toggles resume and pause again, and the last pause()
// arrives while already paused. That call must not record the current 0 as the scale to return to,
// or resume() would leave the game frozen. The null callback also shows that pausing works with no
// listener.
TEST(WindowPause, PausingTwiceStillResumesToTheScaleThePlayHad) {
    LevelInPlay level;
    GamePause pause(level.world(), nullptr);
    level.world().setTimeScale(0.5f);
    pause.pause();
    pause.toggle();
    pause.toggle();
    pause.pause();
    EXPECT_TRUE(pause.paused());
    pause.resume();
    EXPECT_FALSE(pause.paused());
    EXPECT_EQ(level.world().timeScale(), 0.5f);
}

struct LeaveCase {
    const char* name;
    // A pointer to member, so one test body can run each way of leaving the pause.
    void (GamePause::*leave)();
    int expectedScene;
};

class WindowPauseLeaving : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(WindowPauseLeaving, PutsTheTimeScaleBackToOneSoTheNextSceneRuns) {
    LevelInPlay level;
    std::vector<bool> soundsHeld;
    GamePause pause(level.world(), [&](bool held) { soundsHeld.push_back(held); });
    level.world().runFrames(10);
    pause.pause();
    (pause.*GetParam().leave)();
    EXPECT_FALSE(pause.paused());
    // The scene is checked after one frame has run, not straight after the call.
    level.world().runFrames(1);
    // For Restart this index was already active, so it can't prove a reload by itself; the fresh
    // clock is checked in ARestartedLevelStartsItsClockAfresh.
    EXPECT_EQ(level.world().activeSceneBuildIndex(), GetParam().expectedScene);
    EXPECT_EQ(level.world().timeScale(), 1);
    EXPECT_EQ(soundsHeld, (std::vector<bool>{true, false}));
    // Game time moves in the scene loaded, so its waits and loading screens end.
    const float before = level.world().sinceStart();
    level.world().runFrames(60);
    EXPECT_FLOAT_EQ(level.world().sinceStart() - before, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(FromThePausePanel, WindowPauseLeaving,
                         ::testing::Values(LeaveCase{"Restart", &GamePause::restartLevel, kGameScene},
                                           LeaveCase{"QuitToMenu", &GamePause::quitToMenu,
                                                     GamePause::kMenuBuildIndex}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowPause, ARestartedLevelStartsItsClockAfresh) {
    LevelInPlay level;
    GamePause pause(level.world(), nullptr);
    // Ten seconds of play move the clock off 240; the last check confirms that, so reading 240
    // after the restart really shows a reset.
    level.world().runFrames(600);
    const std::string clockBefore = level.clockText();
    pause.pause();
    pause.restartLevel();
    level.world().runFrames(1);
    // The reloaded scene opens on its panels again, so the same clicks and two frames as in
    // LevelInPlay are repeated before the clock is read.
    level.click("Canvas/Panels/Start/Play");
    level.click("Canvas/Panels/Vehicles/SelectOrBuy");
    level.world().runFrames(2);
    EXPECT_EQ(level.clockText(), "240");
    EXPECT_NE(clockBefore, "240");
}

}  // namespace
}  // namespace br::app::window::test
