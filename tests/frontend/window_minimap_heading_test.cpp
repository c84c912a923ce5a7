// The minimap's bus arrow on the shipped first level, driven by the autopilot through its first
// bends: in every frame it points where the bus heads, which is also the way its mark moves across
// the map.
#include <gtest/gtest.h>

#include <cmath>

#include "frontend/minimap.h"
#include "render/scene_view.h"
#include "tools/drive/autopilot.h"
#include "tools/drive/shipped_bus.h"

namespace br::app::window::test {
namespace {

constexpr float kPi = 3.14159265f;

float angleBetween(float a, float b) {
    float d = std::fmod(a - b, 2 * kPi);
    if (d > kPi) d -= 2 * kPi;
    if (d < -kPi) d += 2 * kPi;
    return std::fabs(d);
}

TEST(WindowMinimapHeading, TheBusArrowPointsWhereTheBusHeadsThroughABend) {
    br::test::TempDir data;
    GameSession session(test_drive::shippedConfig(data.path()));
    engine::World& world = session.world();
    // From the menu, as a player comes to it.
    ASSERT_TRUE(session.scenesReadable() && world.loadSceneNow(0));
    Autopilot autopilot(world);
    float turned = 0, lastHeading = 0;
    bool seen = false, movedSeen = false;
    MapMark last;
    int compared = 0;
    for (int frame = 0; frame < 60 * 90; ++frame) {
        autopilot.act();
        world.step();
        // No stop on the way: boarding hides the HUD, and the map with it, until the player closes
        // the panel that follows.
        if (GameObject* stops = world.findObject("Levels/Level1/Pickups"); stops && stops->activeSelf())
            stops->SetActive(false);
        const MinimapView view = collectMinimap(world, 1280, 720);
        if (!view.shown) continue;
        const MapMark& bus = view.marks.back();
        ASSERT_EQ(bus.kind, MapMark::Kind::Bus);
        const VehicleController* vehicle = render::activeVehicle(world);
        ASSERT_NE(vehicle, nullptr);
        const Vec3 ahead = vehicle->transform().rotation().rotate({0, 0, 1});
        EXPECT_LT(angleBetween(bus.heading, std::atan2(ahead.x, ahead.z)), 0.01f) << "frame " << frame;
        if (seen) {
            turned += angleBetween(bus.heading, lastHeading);
            const float dx = bus.x - last.x, dy = bus.y - last.y;
            // Up the map is north and angles run clockwise: the way the mark moves.
            if (std::hypot(dx, dy) > 0.05f && vehicle->speed() > 8) {
                EXPECT_LT(angleBetween(std::atan2(dx, -dy), bus.heading), 0.35f) << "frame " << frame;
                ++compared;
                movedSeen = true;
            }
        }
        seen = true;
        last = bus;
        lastHeading = bus.heading;
    }
    EXPECT_TRUE(movedSeen);
    EXPECT_GT(compared, 300);
    EXPECT_GT(turned, kPi / 2) << "the drive went through a bend";
}

}  // namespace
}  // namespace br::app::window::test
