#include <gtest/gtest.h>

#include "progress/game_scene_fixture.h"

namespace br::test {
namespace {

class Relaunch : public GameSceneTest {
protected:
    // A run that leaves every process-wide value changed: saved progress loaded, sound and vibration
    // switched off, and a retry asked for whose reload the program ends before.
    void leaveARunMidway() {
        prefs.SetInt("Level", 2);
        prefs.SetInt("LevelContinue", 4);
        prefs.SetInt("CarSelected", 1);
        start();
        call(hud(), "AudioOnOff", true);
        call(hud(), "VibrationOnOff", true);
        call(hud(), "RetryBtn");
        ASSERT_EQ(GameManager::LevelNumber, 2);
        ASSERT_EQ(GameManager::LevelNumberContinue, 4);
        ASSERT_EQ(GameManager::VehicleNumber, 1);
        ASSERT_TRUE(GameManager::isRetry);
        ASSERT_TRUE(GamePlayUIManager::audioCheck);
        ASSERT_TRUE(GamePlayUIManager::vibrationCheck);
    }
};

TEST_F(Relaunch, TheGameSceneOpensOnItsStartPanelWithSoundAndVibrationOn) {
    leaveARunMidway();
    relaunch();
    EXPECT_TRUE(shown("Canvas/Panels/Start"));  // not the retried level
    EXPECT_FALSE(shown("Canvas/HUD"));
    EXPECT_FALSE(GameManager::isRetry);
    EXPECT_EQ(audio.masterVolume(), 1.0f);
    EXPECT_TRUE(shown("Canvas/Settings/SoundOn"));
    EXPECT_TRUE(gm().isVibraion);
    EXPECT_TRUE(shown("Canvas/Settings/VibrationOn"));
}

// The menu scene has no game manager or HUD to load the values again, so it reads them as the
// program start left them.
TEST_F(Relaunch, TheMenuSceneSeesTheProcessWideValuesAsAtProgramStart) {
    leaveARunMidway();
    relaunch(kMenuScene);
    EXPECT_FALSE(GameManager::instance);
    EXPECT_FALSE(GamePlayUIManager::instance);
    EXPECT_EQ(GameScreen::current(), nullptr);
    EXPECT_EQ(GameManager::LevelNumber, 0);
    EXPECT_EQ(GameManager::LevelNumberContinue, 0);
    EXPECT_EQ(GameManager::VehicleNumber, 0);
    EXPECT_FALSE(GameManager::isRetry);
    EXPECT_FALSE(GamePlayUIManager::audioCheck);
    EXPECT_FALSE(GamePlayUIManager::vibrationCheck);
}

}  // namespace
}  // namespace br::test
