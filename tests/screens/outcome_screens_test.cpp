/*
 * Follows a level to its end, by failure or by finish, and then through retry, restart and reset.
 * A failure report stops the clock at once but shows its panel three seconds later, and whichever
 * of failure and finish comes first decides the level. RetryBtn, Restart and ResetLevels take
 * effect in two steps: flags, log lines and preferences change during the call, the scene is
 * rebuilt in the next frame. The tests check both sides of that frame.
 */
#include <gtest/gtest.h>

#include "progress/game_scene_fixture.h"

namespace br::test {
namespace {

class OutcomeScreens : public GameSceneTest {
protected:
    // Goes from the showroom to a running level. The frame lets the level start before the
    // instructions are closed, which brings up the controls and the clock.
    void startPlaying() {
        start();
        playFromShowroom();
        frames(1);
        hud().ClossInstructions();
        object("Canvas/HUD").SetActive(true);  // bound in the scene to closing the instructions
    }
};

TEST_F(OutcomeScreens, FailureShowsThePanelThreeSecondsAfterTheReport) {
    startPlaying();
    haptics.clear();
    call(hud(), "LevelFail");
    // A second is 60 frames here, so three seconds are 180. After 179 nothing may show yet, and
    // the one frame below brings pulse, effect and panel together.
    frames(179);
    EXPECT_FALSE(shown("Canvas/FailPanel"));
    EXPECT_EQ(haptics.total(), 0);
    frames(1);
    EXPECT_EQ(haptics.mediumCount(), 1);
    EXPECT_TRUE(shown("Effects/Fail"));
    EXPECT_TRUE(shown("Canvas/FailPanel"));
    EXPECT_FALSE(shown("Canvas/HUD"));
}

TEST_F(OutcomeScreens, FailureAfterTheFinishWritesNotFailAndShowsNothing) {
    startPlaying();
    gm().LeveComplete();
    frames(10);
    hud().LevelFail();
    // Longer than the three-second delay, so a failure panel that was still pending would have
    // appeared.
    seconds(4);
    EXPECT_EQ(logCount(" not fail"), 1);
    EXPECT_FALSE(shown("Canvas/FailPanel"));
    EXPECT_FALSE(shown("Effects/Fail"));
}

// The finish comes one second into the failure's delay. The panel still appears on time, and the
// further four seconds give a completion room to show itself: no coins, no next level, no victory
// effect.
TEST_F(OutcomeScreens, AFinishJustAfterAFailureCompletesNothing) {
    startPlaying();
    hud().LevelFail();
    seconds(1);
    gm().LeveComplete();
    seconds(2);
    EXPECT_TRUE(shown("Canvas/FailPanel"));
    EXPECT_EQ(logCount(" not fail"), 0);
    seconds(4);
    EXPECT_FALSE(gm().isComplete);
    EXPECT_FALSE(shown("Canvas/CompletePanel"));
    EXPECT_FALSE(shown("Effects/Victory"));
    EXPECT_EQ(prefs.GetInt("TotalCoins"), 0);
    EXPECT_EQ(prefs.GetInt("Level"), 0);
}

TEST_F(OutcomeScreens, ALevelFailsOnceWhateverReportsItAgain) {
    startPlaying();
    haptics.clear();
    hud().LevelFail();
    EXPECT_FALSE(gm().isTime);  // stopped at the report
    seconds(1);
    // Had this second report counted, its panel and pulse would fall due at four seconds. The
    // waits below run to eight, and the pulse count stays at 1.
    hud().LevelFail();          // a guarded area after the clock, say
    hud().ClossInstructions();  // closing a panel after the failure does not restart the clock
    EXPECT_FALSE(gm().isTime);
    seconds(2);
    EXPECT_EQ(haptics.mediumCount(), 1);
    EXPECT_TRUE(shown("Canvas/FailPanel"));
    seconds(5);
    EXPECT_EQ(haptics.mediumCount(), 1);
}

TEST_F(OutcomeScreens, LevelCompleteShowsItsPanelAndHidesTheHud) {
    startPlaying();
    haptics.clear();
    call(hud(), "LevelComplete");
    EXPECT_EQ(haptics.mediumCount(), 1);
    EXPECT_TRUE(shown("Canvas/CompletePanel"));
    EXPECT_FALSE(shown("Canvas/HUD"));
}

TEST_F(OutcomeScreens, RetryReloadsTheActiveSceneAndStartsTheSameLevelAtOnce) {
    prefs.SetInt("Level", 1);
    prefs.SetInt("Buy2", 1);
    // The showroom opens on vehicle 2, which Buy2 marks as owned, so starting the level stores 2
    // in CarSelected, and the retry brings back Bus2.
    options.startCar = 2;
    startPlaying();
    hud().LevelFail();
    seconds(3);
    haptics.clear();
    // Marks the end of the log so that only lines written by the press are compared.
    const std::size_t from = log.lines().size();
    call(hud(), "RetryBtn");
    EXPECT_TRUE(GameManager::isRetry);
    EXPECT_EQ(gameLinesSince(from), std::vector<std::string>{"index  1"});
    EXPECT_EQ(haptics.mediumCount(), 1);
    EXPECT_TRUE(shown("Canvas/FailPanel"));  // the reload waits for the next frame

    frames(1);
    EXPECT_FALSE(GameManager::isRetry);
    EXPECT_EQ(world->activeSceneBuildIndex(), kGameScene);
    EXPECT_FALSE(shown("Canvas/FailPanel"));
    EXPECT_TRUE(shown("Levels/Level1"));
    EXPECT_TRUE(shown("Vehicles/Bus2"));
    EXPECT_TRUE(shown("FollowCamera"));
    EXPECT_TRUE(shown("Canvas/HUD"));
    EXPECT_FALSE(shown("Canvas/Panels/Start"));
    EXPECT_FALSE(shown("Canvas/Panels/Vehicles"));
    EXPECT_FALSE(shown("Garage"));
    EXPECT_FALSE(shown("Canvas/Instructions1"));
    // The instructions are skipped, so the driving controls come straight up with the clock.
    EXPECT_TRUE(shown("Canvas/Controls"));
    EXPECT_TRUE(gm().isTime);
    // The time label is read one frame after the rebuilt scene has started its clock.
    frames(1);
    EXPECT_EQ(text("Canvas/HUD/Time"), "240");
    // The stored vehicle choice is left alone.
    EXPECT_EQ(prefs.GetInt("CarSelected"), 2);
}

TEST_F(OutcomeScreens, RetryStoresNoVehicleChoice) {
    options.startCar = 3;
    prefs.SetInt("Buy3", 1);
    startPlaying();
    ASSERT_EQ(prefs.GetInt("CarSelected"), 3);
    // Differs from the vehicle being driven, so the test can tell which one the retry uses: it
    // reads CarSelected again and starts with Bus1.
    prefs.SetInt("CarSelected", 1);  // another choice saved since; the retry must not overwrite it
    hud().RetryBtn();
    frames(1);
    EXPECT_EQ(prefs.GetInt("CarSelected"), 1);
    EXPECT_TRUE(shown("Vehicles/Bus1"));
}

TEST_F(OutcomeScreens, RestartReloadsIntoThePreGamePanels) {
    startPlaying();
    const std::size_t from = log.lines().size();
    call(hud(), "Restart");
    EXPECT_EQ(gameLinesSince(from), std::vector<std::string>{"index  1"});
    frames(1);
    EXPECT_TRUE(shown("Canvas/Panels/Start"));
    EXPECT_TRUE(shown("Garage"));
    EXPECT_FALSE(shown("Canvas/HUD"));
    EXPECT_FALSE(shown("Levels/Level0"));
    EXPECT_FALSE(gm().isTime);
}

TEST_F(OutcomeScreens, RestartReloadsWhateverSceneIsActiveByItsIndex) {
    // Puts the same game scene under a second index, so a Restart tied to the usual index would
    // end up in the wrong place.
    scenes.builders[4] = [this](World& w) { buildGameScene(w, options); };
    start();
    ASSERT_TRUE(world->loadSceneNow(4));
    frames(1);
    hud().Restart();
    EXPECT_EQ(logCount("index  4"), 1);
    frames(1);
    EXPECT_EQ(world->activeSceneBuildIndex(), 4);
}

TEST_F(OutcomeScreens, ResetDeletesEverySavedValueAndStartsAsOnAFreshInstall) {
    prefs.SetInt("Level", 2);
    prefs.SetInt("LevelContinue", 9);
    prefs.SetInt("TotalCoins", 800);
    prefs.SetInt("Buy1", 1);
    prefs.SetInt("CarSelected", 1);
    prefs.SetFloat("Volume", 0.5f);
    startPlaying();
    const std::size_t from = log.lines().size();
    call(hud(), "ResetLevels");
    EXPECT_TRUE(gameLinesSince(from).empty());  // no "index" line
    // The preferences are already empty before the reload, and absent keys read as 0.
    EXPECT_EQ(prefs.GetInt("TotalCoins"), 0);
    EXPECT_EQ(prefs.GetInt("Buy1"), 0);
    EXPECT_EQ(prefs.GetFloat("Volume"), 0.0f);
    frames(1);
    // LevelNumber is static and was 2, so it is checked after the frame in which the new scene has
    // loaded it from the emptied store.
    EXPECT_EQ(GameManager::LevelNumber, 0);
    EXPECT_EQ(text("Canvas/HUD/Level"), "Level 1");
    EXPECT_EQ(text("Canvas/HUD/Money"), "0");
    EXPECT_TRUE(shown("Canvas/Panels/Start"));
}

// ResetLevels empties the preferences, yet both settings stay, because they are kept in static
// values. Nothing is pressed again between the three operations, so a setting lost in one reload
// would still be missing in the next.
TEST_F(OutcomeScreens, SoundAndVibrationSettingsSurviveRetryRestartAndReset) {
    startPlaying();
    hud().AudioOnOff(true);
    hud().VibrationOnOff(true);
    for (const char* operation : {"RetryBtn", "Restart", "ResetLevels"}) {
        call(hud(), operation);
        frames(1);
        EXPECT_EQ(audio.masterVolume(), 0.0f) << operation;
        EXPECT_FALSE(gm().isVibraion) << operation;
        EXPECT_TRUE(shown("Canvas/Settings/SoundOff")) << operation;
        EXPECT_TRUE(shown("Canvas/Settings/VibrationOff")) << operation;
    }
}

}  // namespace
}  // namespace br::test
