/*
 * Checks how a level is brought up: StartLevelLoads() shows the level of the stored number, places
 * the stored vehicle at its spawn pose and starts the clock. The tests write preferences before
 * the scene starts, call the method directly or by name, and read the result from object
 * visibility, poses and the order of log lines. The last tests cover two components that act when
 * their object is switched on, so they are added to a hidden object which is then activated.
 */
#include <gtest/gtest.h>

#include "game_scene_fixture.h"
#include "progress/level_complete_data.h"
#include "progress/mode_properties.h"

namespace br::test {
namespace {

using StartLevelLoads = GameSceneTest;

TEST_F(StartLevelLoads, ShowsOnlyTheCurrentLevelAndLogsIt) {
    options.levels = 4;
    prefs.SetInt("Level", 1);
    start();
    object("Levels/Level3").SetActive(true);  // a level left active is switched off
    const std::size_t from = log.lines().size();
    call(gm(), "StartLevelLoads");
    for (int k = 0; k < 4; ++k) EXPECT_EQ(shown("Levels/Level" + std::to_string(k)), k == 1) << "level " << k;
    // Enabling the level logs lines of its own first, so only the last two are pinned down here.
    const auto lines = gameLinesSince(from);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "1 in levels");
    EXPECT_EQ(lines.back(), "1  t index");
}

TEST_F(StartLevelLoads, SpawnsTheStoredVehicleAtTheSpawnPoseAndStartsTheClock) {
    options.assignFollowCamera = true;
    prefs.SetInt("Level", 2);
    prefs.SetInt("CarSelected", 4);
    start();
    const std::size_t from = log.lines().size();
    // Level 2 and vehicle 4 differ on purpose: a mix-up of the two indices would show in the
    // checks below.
    gm().StartLevelLoads();

    SceneObject& bus = object("Vehicles/Bus4");
    EXPECT_TRUE(bus.activeInHierarchy());
    for (int k = 0; k < options.vehicles; ++k) {
        if (k == 4) continue;
        EXPECT_FALSE(shown("Vehicles/Bus" + std::to_string(k))) << "vehicle " << k;
    }
    const SceneObject& spawn = object("Levels/Level2/Spawn");
    EXPECT_EQ(bus.position(), spawn.position());
    EXPECT_EQ(bus.rotation(), spawn.rotation());
    EXPECT_EQ(gm().pBusProperties.get(), bus.GetComponent<pBusProperties>());
    EXPECT_EQ(object("FollowCamera").GetComponent<FollowCamera>()->target(), bus.GetComponent<VehicleController>());
    EXPECT_TRUE(gm().isTime);

    // The level's enabling step logs the manager, the vehicle's (run inside it) logs it again, then
    // the level, before the manager's own lines.
    EXPECT_EQ(gameLinesSince(from),
              (std::vector<std::string>{"GameManager", "GameManager", "Level n 2", "2 in levels", "2  t index"}));
}

TEST_F(StartLevelLoads, AStoredVehicleOutsideTheListFallsBackToVehicleZeroWithOneLine) {
    // With two vehicles the valid indices are 0 and 1, so 2 is the first one past the end, 5 lies
    // well beyond it and -1 lies below the range.
    for (const int stored : {5, 2, -1}) {
        SCOPED_TRACE(stored);
        options.vehicles = 2;
        prefs.SetInt("CarSelected", stored);
        relaunch();
        EXPECT_EQ(GameManager::VehicleNumber, 0);
        gm().StartLevelLoads();
        EXPECT_TRUE(shown("Levels/Level0"));
        EXPECT_TRUE(shown("Vehicles/Bus0"));
        EXPECT_FALSE(shown("Vehicles/Bus1"));
        EXPECT_EQ(gm().pBusProperties.get(), object("Vehicles/Bus0").GetComponent<pBusProperties>());
        EXPECT_EQ(diagnosticsWith("stored \"CarSelected\" " + std::to_string(stored) +
                                  " is outside the 2 vehicles of this scene; vehicle 0 is driven instead")
                      .size(),
                  1u);
        // Emptying the log keeps the next pass from counting this pass's diagnostic as well.
        log.clear();
    }
    // The stored choice itself is left as it was.
    EXPECT_EQ(prefs.GetInt("CarSelected"), -1);
}

TEST_F(StartLevelLoads, ReactivatingALevelPlacesTheVehicleAgainWithoutResettingTheClock) {
    start();
    gm().StartLevelLoads();
    // Thirty frames are about 0.5 s, so the bound of 0.4 leaves room for rounding or a frame that
    // does not count.
    frames(30);
    const float elapsed = level(0)._starttime;
    EXPECT_GT(elapsed, 0.4f);
    // Moving the vehicle well away proves that the second call puts it back, rather than finding
    // it still at the spawn.
    object("Vehicles/Bus0").setPosition({99, 0, 99});
    gm().StartLevelLoads();
    EXPECT_EQ(object("Vehicles/Bus0").position(), object("Levels/Level0/Spawn").position());
    EXPECT_FLOAT_EQ(level(0)._starttime, elapsed);
}

TEST_F(StartLevelLoads, LevelEnablingAsksForTheUnregisteredShowAdCall) {
    start();
    // Start-up lines are dropped so that the single diagnostic belongs to this call.
    log.clear();
    gm().StartLevelLoads();
    EXPECT_EQ(diagnosticsWith("no operation named \"showAd\"").size(), 1u);
}

TEST_F(StartLevelLoads, ModePropertiesActivatesItsOwnEntryForTheLevelNumberOnly) {
    options.levels = 4;
    prefs.SetInt("Level", 2);
    start();
    // The object stays hidden while its list is filled, because the component does its work on
    // activation.
    SceneObject& mode = hiddenObject(*world, "Mode", nullptr);
    auto& props = world->addComponent<ModeProperties>(mode);
    // Its own list, in another order than the manager's.
    for (int k : {3, 0, 1, 2}) props.Levels.push_back(Ref<LevelProperties>(&level(k)));
    // Unlike StartLevelLoads(), the component leaves other active levels alone, and this one makes
    // that visible.
    object("Levels/Level3").SetActive(true);
    mode.SetActive(true);
    EXPECT_TRUE(shown("Levels/Level1"));  // entry 2 of its list
    EXPECT_TRUE(shown("Levels/Level3"));  // left as it was
    EXPECT_FALSE(shown("Levels/Level2"));
    EXPECT_FALSE(shown("Levels/Level0"));
}

TEST_F(StartLevelLoads, ModePropertiesWithTooFewEntriesReportsAndShowsNothing) {
    prefs.SetInt("Level", 2);
    start();
    SceneObject& mode = hiddenObject(*world, "Mode", nullptr);
    // One entry makes 0 the only valid index, while the stored level asks for 2.
    world->addComponent<ModeProperties>(mode).Levels.push_back(Ref<LevelProperties>(&level(0)));
    mode.SetActive(true);
    EXPECT_FALSE(shown("Levels/Level0"));
    EXPECT_EQ(diagnosticsWith("ModeProperties on Mode: Levels has no entry 2 (it holds 1 entry)").size(), 1u);
}

TEST_F(StartLevelLoads, LevelCompleteDataLogsEachTimeItIsShown) {
    start();
    SceneObject& marker = hiddenObject(*world, "Marker", nullptr);
    world->addComponent<LevelCompleteData>(marker);
    marker.SetActive(true);
    marker.SetActive(false);
    // Two activations with a switch-off between them give two lines, so hiding the object logs
    // nothing.
    marker.SetActive(true);
    EXPECT_EQ(logCount("Game Analytics Complete "), 2);
}

}  // namespace
}  // namespace br::test
