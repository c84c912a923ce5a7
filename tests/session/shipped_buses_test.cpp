// What the shipped buses carry stays inside them: the seated riders shown after a pick-up sit within
// the body of every bus, the shortest included, so none shows through the back or the sides.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "session/game_classes.h"
#include "session/game_session.h"
#include "support/temp_dir.h"

namespace br::app {
namespace {

TEST(ShippedBuses, EverySeatedRiderSitsInsideTheBody) {
    test::TempDir data;
    registerGameClasses();
    SessionConfig config;
    config.contentDir = std::filesystem::path(BR_SOURCE_DIR) / "content";
    config.dataDir = data.path();
    GameSession session(config);
    engine::World& world = session.world();
    ASSERT_TRUE(world.loadSceneNow(1));
    int buses = 0;
    for (int n = 0;; ++n) {
        const std::string bus = "Vehicles/Bus" + std::to_string(n);
        auto* body = world.findObject(bus + "/Body/Lower");
        auto* seated = world.findObject(bus + "/Seated");
        if (!body) break;
        ++buses;
        ASSERT_NE(seated, nullptr) << bus;
        const Vec3 half = body->localScale() * 0.5f;
        ASSERT_EQ(seated->childCount(), 6) << bus;
        for (int r = 0; r < seated->childCount(); ++r) {
            auto* rider = static_cast<engine::SceneObject*>(seated->child(r));
            const Vec3 at = rider->localPosition(), reach = rider->localScale() * 0.5f;
            EXPECT_LE(std::abs(at.z) + reach.z, half.z)
                << bus << "/Seated/" << rider->name() << " leaves the body lengthwise";
            EXPECT_LE(std::abs(at.x) + reach.x, half.x) << bus << "/Seated/" << rider->name() << " leaves it sideways";
        }
    }
    EXPECT_EQ(buses, 6);
}

}  // namespace
}  // namespace br::app
