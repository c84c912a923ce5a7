// The last stretch of the shipped harder levels is a bridge whose guarded area fails the level when
// the bus leaves it: driven straight along the bridge under real physics the level goes on, driven
// off its side it fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "session/game_classes.h"
#include "session/game_session.h"
#include "game_common/prefs_keys.h"
#include "platform/vehicle.h"
#include "progress/game_manager.h"
#include "progress/level_properties.h"
#include "support/temp_dir.h"

namespace br::app {
namespace {

struct BridgeCase {
    const char* name;
    int level;          // index into the game manager's levels
    float turnDegrees;  // the bus's heading from the bridge's own
    bool fails;
};

class ShippedBridge : public ::testing::TestWithParam<BridgeCase> {};

TEST_P(ShippedBridge, LeavingItFailsTheLevelAndKeepingToItDoesNot) {
    const BridgeCase& c = GetParam();
    test::TempDir data;
    registerGameClasses();
    SessionConfig config;
    config.contentDir = std::filesystem::path(BR_SOURCE_DIR) / "content";
    config.dataDir = data.path();
    {
        GameSession session(config);
        session.prefs().SetInt(keys::kLevel, c.level);
        engine::World& world = session.world();
        ASSERT_TRUE(world.loadSceneNow(1));
        GameManager* gm = GameManager::instance.get();
        ASSERT_NE(gm, nullptr);
        ASSERT_LT(c.level, static_cast<int>(gm->levels.size()));
        LevelProperties* level = gm->levels[static_cast<std::size_t>(c.level)].get();
        ASSERT_NE(level, nullptr);
        const std::string at = level->gameObject().path();
        engine::SceneObject* bridge = world.findObject(at + "/Guards/Bridge");
        ASSERT_NE(bridge, nullptr) << at << " has no guarded bridge";

        // The bus starts in the middle of the bridge, on the road, turned as the case says.
        GameObject* spawn = level->playerTransform.get();
        ASSERT_NE(spawn, nullptr);
        Vec3 middle = bridge->transform().position();
        middle.y = 0;
        spawn->transform().setPosition(middle);
        spawn->transform().setRotation(bridge->transform().rotation() * Quat::fromEulerDegrees({0, c.turnDegrees, 0}));
        gm->StartLevelLoads();
        VehicleController* bus = world.componentsOnActiveObjects<VehicleController>().front();
        ASSERT_NE(bus, nullptr);
        VehicleController::DriverControls full;
        full.throttle = 1;
        bus->setDriverControls(full);
        world.runFrames(6 * 60);
        EXPECT_EQ(gm->levelFailed, c.fails)
            << at << " after 6 s at full throttle, turned " << c.turnDegrees << " degrees from the bridge";
    }
    resetProcessState();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShippedBridge,
    ::testing::Values(BridgeCase{"Level3AlongIt", 2, 0, false}, BridgeCase{"Level3OffItsRightSide", 2, 40, true},
                      BridgeCase{"Level4AlongIt", 3, 0, false}, BridgeCase{"Level4OffItsLeftSide", 3, -40, true},
                      BridgeCase{"Level5AlongIt", 4, 0, false}, BridgeCase{"Level5OffItsRightSide", 4, 40, true},
                      // From Level7 the bridge begins after some land past the last corner.
                      BridgeCase{"Level7AlongIt", 6, 0, false}, BridgeCase{"Level7OffItsLeftSide", 6, -40, true},
                      BridgeCase{"Level12AlongIt", 11, 0, false}, BridgeCase{"Level12OffItsRightSide", 11, 40, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace br::app
