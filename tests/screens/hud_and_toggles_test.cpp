/*
 * Exercises the game scene's HUD: its level and coin labels, the sound and vibration toggles,
 * which buttons pulse, the panels, and what happens when a label or the whole HUD is gone. Buttons
 * are pressed directly on hud() or by operation name through call(), and the outcome is read from
 * scene objects and recording services. The sound and vibration choices are kept in static flags,
 * so they pass from one scene to its reload and are reset by a relaunch. Restart and RetryBtn only
 * ask for the reload; a frame has to run before the new scene can be checked.
 */
#include <gtest/gtest.h>

#include "progress/game_scene_fixture.h"

namespace br::test {
namespace {

using Hud = GameSceneTest;

TEST_F(Hud, FirstRunShowsLevelOneNoCoinsSoundAndVibrationOn) {
    start();
    EXPECT_EQ(text("Canvas/HUD/Level"), "Level 1");
    EXPECT_EQ(text("Canvas/HUD/Money"), "0");
    EXPECT_EQ(text("Canvas/Money2"), "0");
    EXPECT_EQ(audio.masterVolume(), 1.0f);
    EXPECT_TRUE(shown("Canvas/Settings/SoundOn"));
    EXPECT_FALSE(shown("Canvas/Settings/SoundOff"));
    EXPECT_TRUE(shown("Canvas/Settings/VibrationOn"));
    EXPECT_FALSE(shown("Canvas/Settings/VibrationOff"));
    EXPECT_TRUE(gm().isVibraion);
    // The pre-game panel with the showroom stage behind it; the follow camera is off.
    EXPECT_TRUE(shown("Canvas/Panels/Start"));
    EXPECT_FALSE(shown("Canvas/Panels/Vehicles"));
    EXPECT_TRUE(shown("Garage"));
    EXPECT_TRUE(shown("Garage/Car0"));
    EXPECT_FALSE(shown("FollowCamera"));
    // The game manager holds its reference to the camera even while the camera object is inactive.
    EXPECT_EQ(gm().followCamera.get(), object("FollowCamera").GetComponent<FollowCamera>());
    EXPECT_FALSE(shown("Canvas/HUD"));
    // The missing operation is reported once, and the rest of start-up still happens, as the
    // checks above show.
    EXPECT_EQ(diagnosticsWith("no operation named \"showAd\"").size(), 1u);
}

TEST_F(Hud, LevelLabelCountsCompletedLevelsAndCoinsShowTheBalance) {
    // LevelContinue counts completed levels, and the label shows the one being played: 11
    // completed gives Level 12.
    prefs.SetInt("LevelContinue", 11);
    prefs.SetInt("TotalCoins", 1234);
    start();
    EXPECT_EQ(text("Canvas/HUD/Level"), "Level 12");
    EXPECT_EQ(text("Canvas/HUD/Money"), "1234");
    EXPECT_EQ(text("Canvas/Money2"), "1234");
    prefs.SetInt("TotalCoins", 5);
    // UpdateMoney reads the balance from the preferences again and writes it to both labels, so 5
    // replaces 1234 in each.
    call(hud(), "UpdateMoney");
    EXPECT_EQ(text("Canvas/HUD/Money"), "5");
    EXPECT_EQ(text("Canvas/Money2"), "5");
}

TEST_F(Hud, SoundOffSurvivesAReloadAndNotARelaunch) {
    start();
    // The argument is true for off: the master volume drops to 0 and the SoundOff mark replaces
    // SoundOn.
    call(hud(), "AudioOnOff", true);
    EXPECT_EQ(audio.masterVolume(), 0.0f);
    EXPECT_TRUE(shown("Canvas/Settings/SoundOff"));
    EXPECT_FALSE(shown("Canvas/Settings/SoundOn"));

    hud().Restart();
    frames(1);
    EXPECT_TRUE(GamePlayUIManager::audioCheck);
    EXPECT_EQ(audio.masterVolume(), 0.0f);
    EXPECT_TRUE(shown("Canvas/Settings/SoundOff"));
    EXPECT_FALSE(shown("Canvas/Settings/SoundOn"));

    // The choice is process memory and not a stored preference, so a relaunch starts with sound on
    // again.
    relaunch();
    EXPECT_FALSE(GamePlayUIManager::audioCheck);
    EXPECT_EQ(audio.masterVolume(), 1.0f);
    EXPECT_TRUE(shown("Canvas/Settings/SoundOn"));
}

// The pulse is decided before the new setting applies, so the count goes from 0 to 1 on switching
// off and stays at 1 on switching on.
TEST_F(Hud, VibrationTogglePulsesWithTheSettingBeforeThePress) {
    start();
    haptics.clear();
    call(hud(), "VibrationOnOff", true);  // switching off: felt
    EXPECT_EQ(haptics.mediumCount(), 1);
    EXPECT_FALSE(gm().isVibraion);
    EXPECT_TRUE(shown("Canvas/Settings/VibrationOff"));
    EXPECT_FALSE(shown("Canvas/Settings/VibrationOn"));
    call(hud(), "VibrationOnOff", false);  // switching on: not felt
    EXPECT_EQ(haptics.mediumCount(), 1);
    EXPECT_TRUE(gm().isVibraion);
    EXPECT_TRUE(shown("Canvas/Settings/VibrationOn"));
}

TEST_F(Hud, WhichButtonsPulse) {
    start();
    struct Case {
        const char* operation;
        OpArg arg;
        int pulses;
    };
    // The toggle cases pass false, which leaves sound and vibration on. Passing true to
    // VibrationOnOff here would silence the cases after it, and OpenURL would then count 0.
    for (const Case& c : {Case{"BackBtn", {}, 0}, Case{"PlayClick", {}, 1}, Case{"AudioOnOff", false, 1},
                          Case{"VibrationOnOff", false, 1}, Case{"OpenURL", std::string("https://example.org/"), 1},
                          Case{"ChangeToSpecific", 0, 0}, Case{"ClossInstructions", {}, 0}}) {
        haptics.clear();
        call(hud(), c.operation, c.arg);
        EXPECT_EQ(haptics.total(), c.pulses) << c.operation;
    }
    // With vibration off none of them is felt.
    call(hud(), "VibrationOnOff", true);
    // Switching vibration off is itself felt, so that pulse is dropped before the silent presses
    // are counted.
    haptics.clear();
    hud().PlayClick();
    hud().AudioOnOff(true);
    hud().OpenURL("https://example.org/");
    EXPECT_EQ(haptics.total(), 0);
}

// A player who switched vibration off feels nothing when the next level starts.
TEST_F(Hud, StartUpWithVibrationOffDoesNotPulse) {
    start();
    hud().VibrationOnOff(true);
    hud().Restart();
    // Cleared between the request and the frame that reloads, so the pulse of the switch press is
    // gone and only start-up is counted.
    haptics.clear();
    frames(1);  // the reloaded scene's start-up
    EXPECT_EQ(haptics.total(), 0);
    EXPECT_FALSE(gm().isVibraion);
    EXPECT_TRUE(shown("Canvas/Settings/VibrationOff"));

    // Nor on the retry path.
    hud().RetryBtn();
    haptics.clear();
    frames(1);
    EXPECT_EQ(haptics.total(), 0);
}

// Counterpart of the test above: the same start-up does pulse while vibration is on, so the zero
// there comes from the setting and not from a start-up that has nothing to pulse for.
TEST_F(Hud, StartUpWithVibrationOnPulsesForItsToggleResetsAndTheShowroom) {
    start();
    hud().Restart();
    haptics.clear();
    frames(1);
    EXPECT_EQ(haptics.mediumCount(), 3);  // sound toggle, vibration toggle, showroom
}

TEST_F(Hud, PanelsShowOneAtATime) {
    start();
    hud().PlayClick();
    EXPECT_FALSE(shown("Canvas/Panels/Start"));
    EXPECT_TRUE(shown("Canvas/Panels/Vehicles"));
    EXPECT_TRUE(shown("Garage"));
    hud().BackBtn();
    EXPECT_TRUE(shown("Canvas/Panels/Start"));
    EXPECT_FALSE(shown("Canvas/Panels/Vehicles"));

    hud().ChangeToSpecific(2);  // no such panel: all hidden, one line, nothing else
    EXPECT_FALSE(shown("Canvas/Panels/Start"));
    // The two panels have indices 0 and 1, so 2 is the first one past the end. The whole message
    // is matched, so renaming the component, the object or the field changes the expected text.
    EXPECT_EQ(diagnosticsWith("GamePlayUIManager on Canvas: m_Panels has no entry 2 (it holds 2 entries)").size(), 1u);
}

TEST_F(Hud, OpenUrlHandsTheLinkToTheOpener) {
    start();
    call(hud(), "OpenURL", std::string("https://example.org/bus"));
    // Guards the index below: without an opened link there is no element 0 to read.
    ASSERT_EQ(links.opened().size(), 1u);
    EXPECT_EQ(links.opened()[0], "https://example.org/bus");
}

TEST_F(Hud, ClosingTheInstructionsRunsTheClockAndShowsTheControls) {
    start();
    // Vehicle 0 is owned from the start, so this press on SelectOrBuy begins play instead of
    // buying, and the instructions appear.
    hud().PlayClick();
    hud().SelectOrBuy();
    EXPECT_TRUE(shown("Canvas/Instructions1"));
    // Stopped by hand, so the true checked below has to come from ClossInstructions.
    gm().isTime = false;
    call(hud(), "ClossInstructions");
    EXPECT_TRUE(gm().isTime);
    EXPECT_TRUE(shown("Canvas/Controls"));
}

TEST_F(Hud, AMissingLabelIsReportedOnceAndTheRestStillRuns) {
    start();
    // Only the first label's reference is emptied. Money2 must still receive the 9, so one missing
    // label does not end the update.
    hud().moneyText.reset();
    log.clear();
    prefs.SetInt("TotalCoins", 9);
    hud().UpdateMoney();
    EXPECT_EQ(text("Canvas/Money2"), "9");
    // Compares the whole list, so a second diagnostic of any kind fails the test as well.
    EXPECT_EQ(diagnostics(),
              std::vector<std::string>{"[busroute] GamePlayUIManager on Canvas: moneyText names no Text (unset, or "
                                       "its object is gone)"});
}

TEST_F(Hud, ASecondScreenDoesNotReplaceTheFirst) {
    start();
    GamePlayUIManager* first = &hud();
    SceneObject& other = world->createObject("OtherCanvas");
    world->addComponent<GamePlayUIManager>(other);
    // Awakening the second screen must leave the first registered. Both ways of finding it are
    // checked, the static instance and GameScreen::current().
    world->awaken({&other});
    EXPECT_EQ(GamePlayUIManager::instance.get(), first);
    EXPECT_EQ(GameScreen::current(), first);
}

// The game manager, the level clock, the route and the ad manager reach the screen through
// GameScreen: it is the HUD while the HUD lives, and nothing once it is gone, never a stale screen.
TEST_F(Hud, TheRestOfTheGameReachesTheHudAndNothingOnceItIsGone) {
    start();
    EXPECT_EQ(GameScreen::current(), &hud());
    // Play has to be running before the HUD is destroyed, so that the level clock is at work and
    // has a time to show.
    playFromShowroom();
    world->destroy(object("Canvas"));
    // Three frames pass without a HUD, yet the clock's report is expected once and not once per
    // frame.
    frames(3);
    EXPECT_FALSE(GamePlayUIManager::instance);
    EXPECT_EQ(GameScreen::current(), nullptr);
    EXPECT_EQ(diagnosticsWith("the clock shows nothing").size(), 1u);
}

}  // namespace
}  // namespace br::test
