// A game session steps real physics unless asked not to, and the shipped gameplay scene has ground
// under it.
#include <gtest/gtest.h>

#include <filesystem>

#include "session/game_classes.h"
#include "session/game_session.h"
#include "engine/builtin_components.h"
#include "support/temp_dir.h"

namespace br::app {
namespace {

// Drops a crate from 3 m in the shipped gameplay scene and says where it is 2 s later.
float crateHeightAfterTwoSeconds(bool physics) {
    test::TempDir data;
    registerGameClasses();
    SessionConfig config;
    config.contentDir = std::filesystem::path(BR_SOURCE_DIR) / "content";
    config.dataDir = data.path();
    config.physics = physics;
    GameSession session(config);
    engine::World& world = session.world();
    EXPECT_TRUE(world.loadSceneNow(1));
    engine::SceneObject& crate = world.createObject("Crate");
    crate.transform().setPosition({3, 3, 3});
    world.addComponent<engine::BoxColliderComponent>(crate);
    world.addComponent<engine::RigidbodyComponent>(crate).setMass(50);
    world.awaken({&crate});
    world.runFrames(120);
    const float y = crate.transform().position().y;
    resetProcessState();
    return y;
}

TEST(GameSessionPhysics, TheShippedGroundHoldsWhatFallsOnIt) {
    EXPECT_NEAR(crateHeightAfterTwoSeconds(true), 0.5f - 0.02f, 0.02f);
}

TEST(GameSessionPhysics, ASessionWithoutPhysicsMovesNothing) { EXPECT_EQ(crateHeightAfterTwoSeconds(false), 3); }

}  // namespace
}  // namespace br::app
