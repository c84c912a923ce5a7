/*
 * Checks what a game scene's manager does when a program starts: it loads the saved progress,
 * wraps a level the scene does not have, logs the level and its t index, claims the shared
 * instance and obeys the haptics switch. Options and saved values have to be set before start() or
 * relaunch(), because the manager reads them while the scene comes up. Results are read from the
 * process-wide GameManager values, from the current instance, and from the recording log and
 * haptics, which outlast a relaunch.
 */
#include <gtest/gtest.h>

#include "game_common/t_index.h"
#include "game_scene_fixture.h"

namespace br::test {
namespace {

using GameManagerStartup = GameSceneTest;

TEST_F(GameManagerStartup, FreshInstallLoadsZeroesAndLogsTheLevelAndTIndex) {
    start();
    EXPECT_EQ(GameManager::LevelNumber, 0);
    EXPECT_EQ(GameManager::LevelNumberContinue, 0);
    EXPECT_EQ(GameManager::VehicleNumber, 0);
    EXPECT_EQ(gm().tIndex, 0);
    const auto lines = gameLinesSince(0);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "0");
    EXPECT_EQ(lines[1], "0  t index");
}

TEST_F(GameManagerStartup, LoadsTheSavedProgressIntoTheProcessWideValues) {
    options.levels = 5;
    prefs.SetInt("Level", 2);
    prefs.SetInt("LevelContinue", 7);
    prefs.SetInt("CarSelected", 3);
    start();
    EXPECT_EQ(GameManager::LevelNumber, 2);
    EXPECT_EQ(GameManager::LevelNumberContinue, 7);
    EXPECT_EQ(GameManager::VehicleNumber, 3);
    EXPECT_EQ(gm().tIndex, 2);
    EXPECT_EQ(logCount("2"), 1);
    EXPECT_EQ(logCount("2  t index"), 1);
}

TEST_F(GameManagerStartup, TIndexOfEachStoredLevel) {
    options.levels = 5;
    struct Case {
        int level, tIndex;
    };
    // On the first pass there is no world yet, so relaunch() acts as a plain first start. The
    // expected values agree with the remainder by 3: level 4 gives 1. Five levels keep 3 and 4 in
    // range, so neither is wrapped first.
    for (const Case c : {Case{3, 0}, Case{0, 0}, Case{1, 1}, Case{4, 1}}) {
        prefs.SetInt("Level", c.level);
        relaunch();
        EXPECT_EQ(gm().tIndex, c.tIndex) << "level " << c.level;
    }
}

TEST_F(GameManagerStartup, StoredLevelOutsideTheSceneIsWrappedWithOneDiagnostic) {
    struct Case {
        int stored, played;
    };
    // The scene has the default three levels, so 3 becomes 0, 7 becomes 7 - 6 = 1 and -1 becomes
    // -1 + 3 = 2, where a bare % would stay negative.
    for (const Case c : {Case{3, 0}, Case{7, 1}, Case{-1, 2}}) {
        // The log belongs to the fixture and lives through relaunch(), so lines of earlier passes
        // would spoil the count of one.
        log.clear();
        prefs.SetInt("Level", c.stored);
        relaunch();
        EXPECT_EQ(GameManager::LevelNumber, c.played) << "stored " << c.stored;
        const auto lines = diagnosticsWith("\"Level\"");
        ASSERT_EQ(lines.size(), 1u) << "stored " << c.stored;
        EXPECT_NE(lines[0].find("GameManager on GameManager"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(std::to_string(c.stored)), std::string::npos) << lines[0];
        // The wrapped level is the one logged, counted with and later shown.
        EXPECT_EQ(gameLinesSince(0).at(0), std::to_string(c.played));
        EXPECT_EQ(gm().tIndex, tIndexFor(c.played));
    }
}

TEST_F(GameManagerStartup, StoredLevelInRangeWritesNoDiagnostic) {
    prefs.SetInt("Level", 2);
    start();
    EXPECT_TRUE(diagnosticsWith("\"Level\"").empty());
}

TEST_F(GameManagerStartup, FirstManagerOfTheSceneIsTheInstanceAndAReloadReplacesIt) {
    start();
    GameManager* first = &gm();
    // A second manager in the same scene leaves the instance alone but still loads the values.
    prefs.SetInt("Level", 1);
    SceneObject& second = world->createObject("SecondManager");
    auto& other = world->addComponent<GameManager>(second);
    other.levels = first->levels;
    world->awaken({&second});
    EXPECT_EQ(GameManager::instance.get(), first);
    EXPECT_EQ(GameManager::LevelNumber, 1);

    // After a reload the old managers are gone and the new scene's manager takes the place.
    world->LoadScene(kGameScene);
    frames(1);
    ASSERT_NE(GameManager::instance.get(), nullptr);
    // Compared by name and not with first: that manager is gone, and a new one may get the same
    // address.
    EXPECT_EQ(GameManager::instance->gameObject().name(), "GameManager");
    EXPECT_NE(world->findObject("GameManager"), nullptr);
}

TEST_F(GameManagerStartup, HapticsFollowTheSwitch) {
    start();
    haptics.clear();
    gm().Vibrate();
    gm().HighVibrate();
    gm().Vibrate();
    // The counts every other game test reads agree with the pulses asked for, kind by kind.
    EXPECT_EQ(haptics.kinds(), (std::vector<HapticKind>{HapticKind::Medium, HapticKind::Heavy, HapticKind::Medium}));
    EXPECT_EQ(haptics.mediumCount(), 2);
    EXPECT_EQ(haptics.heavyCount(), 1);
    haptics.clear();
    gm().isVibraion = false;
    call(gm(), "Vibrate");
    call(gm(), "HighVibrate");
    EXPECT_EQ(haptics.total(), 0);
    EXPECT_EQ(haptics.mediumCount(), 0);
    EXPECT_EQ(haptics.heavyCount(), 0);
}

}  // namespace
}  // namespace br::test
